#include "hard_edge.hpp"

#include <cmath>
#include <type_traits>
#include <vector>

#include "column_blocks.hpp"
#include "element_coordinates.hpp"

namespace rw {
namespace {

// Degrees to the rotation angle theta = -Phi * pi / 180 with pi taken as 3.1415927.
constexpr double kDegreesToTheta = -0.01745329277777778;

// Copies the samples for which passes(row, col) holds, leaves the others 0 (the output
// arrives zero-filled, but is written fully so that no caller needs to rely on it).
// `passes` holds its values, not references (it is copied into each block). Its own loop
// rather than mapSamples: reading a sample only where it passes measured 9-12% faster on
// the turned rectangle at N = 256.
template <class Passes>
void cut(const FieldIn& in, FieldOut& out, Passes&& passes) {
    const int n = in.n;
    withSamples(in, [&](auto samples) {
        forEachColumnBlock(n, n, 1.0, [&](int firstColumn, int endColumn) {
            const std::decay_t<Passes> test = passes;  // its values as locals of this block
            const auto from = samples;
            const int rows = n;
            Complex* const o = out.samples;
            for (int c = firstColumn; c < endColumn; ++c) {
                const std::size_t start = std::size_t(c) * rows;
                for (int r = 0; r < rows; ++r)
                    o[start + r] = test(r, c) ? from[start + r] : Complex(0.0, 0.0);
            }
        });
    });
}

}  // namespace

void circularElement(const FieldIn& in, double radius, double xShift, double yShift,
                     Opening opening, FieldOut& out) {
    const double radius2 = radius * radius;
    const std::vector<double> X = elementCoordinates(in.n, in.params.size, xShift);
    const std::vector<double> Y = elementCoordinates(in.n, in.params.size, yShift);
    const bool wantInside = opening == Opening::Inside;
    cut(in, out, [x = X.data(), y = Y.data(), radius2, wantInside](int r, int c) {
        const bool inside = x[c] * x[c] + y[r] * y[r] <= radius2;
        return inside == wantInside;
    });
}

void rectangularElement(const FieldIn& in, double w, double h, double xShift, double yShift,
                        double phiDegrees, Opening opening, FieldOut& out) {
    const int n = in.n;
    const double halfW = w / 2, halfH = h / 2;
    const std::vector<double> X = elementCoordinates(n, in.params.size, xShift);
    const std::vector<double> Y = elementCoordinates(n, in.params.size, yShift);
    // u = X cos(theta) + Y sin(theta) along the width, v = Y cos(theta) - X sin(theta)
    // along the height; their row and column parts are tabulated once.
    std::vector<double> xCos(n), xSin(n), yCos(n), ySin(n);
    if (phiDegrees == 0.0) {
        xCos = X;
        yCos = Y;  // sines stay 0: u = X, v = Y exactly
    } else {
        const double theta = phiDegrees * kDegreesToTheta;
        const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
        for (int i = 0; i < n; ++i) {
            xCos[i] = X[i] * cosTheta;
            xSin[i] = X[i] * sinTheta;
            yCos[i] = Y[i] * cosTheta;
            ySin[i] = Y[i] * sinTheta;
        }
    }
    if (opening == Opening::Inside) {
        cut(in, out, [xc = xCos.data(), xs = xSin.data(), yc = yCos.data(), ys = ySin.data(), halfW,
                      halfH](int r, int c) {
            return std::fabs(xc[c] + ys[r]) <= halfW && std::fabs(yc[r] - xs[c]) <= halfH;
        });
    } else {
        cut(in, out, [xc = xCos.data(), xs = xSin.data(), yc = yCos.data(), ys = ySin.data(), halfW,
                      halfH](int r, int c) {
            return !(std::fabs(xc[c] + ys[r]) < halfW && std::fabs(yc[r] - xs[c]) < halfH);
        });
    }
}

}  // namespace rw
