#include "area_aperture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "element_coordinates.hpp"
#include "encircled_energy.hpp"
#include "error.hpp"

namespace rw {

void circularApertureByArea(const FieldIn& in, double radius, double xShift, double yShift, FieldOut& out) {
    if (!std::isfinite(radius)) throw Error("R must be finite.");
    if (!std::isfinite(xShift) || !std::isfinite(yShift)) throw Error("x_shift and y_shift must be finite.");
    const int n = in.n;
    const double rho = std::fabs(radius), half = std::fabs(in.params.size / n) / 2;
    const double cellArea = 4 * half * half;
    const std::vector<double> X = elementCoordinates(n, in.params.size, xShift);
    const std::vector<double> Y = elementCoordinates(n, in.params.size, yShift);
    // The squared distances from the centre to the nearest and the farthest point of a
    // cell, per axis: a cell is wholly inside when the farthest corner is, wholly outside
    // when the nearest point is beyond the rim.
    auto nearest = [half](double v) { return std::max(0.0, std::fabs(v) - half); };
    auto farthest = [half](double v) { return std::fabs(v) + half; };
    const double rho2 = rho * rho;
    withSamples(in, [&](auto samples) {
        forEachColumnBlock(n, n, 2.0, [&](int c0, int c1) {
            const auto from = samples;
            for (int c = c0; c < c1; ++c) {
                const double nx = nearest(X[c]), fx = farthest(X[c]);
                const std::size_t start = std::size_t(c) * n;
                for (int r = 0; r < n; ++r) {
                    const double ny = nearest(Y[r]), fy = farthest(Y[r]);
                    Complex v(0.0, 0.0);
                    if (fx * fx + fy * fy <= rho2) {
                        v = from[start + r];
                    } else if (nx * nx + ny * ny < rho2) {
                        const double share = discRectangleArea(rho, X[c] - half, X[c] + half,
                                                               Y[r] - half, Y[r] + half) / cellArea;
                        v = Complex(from[start + r]) * share;
                    }
                    out.samples[start + r] = v;
                }
            }
        });
    });
}

}  // namespace rw
