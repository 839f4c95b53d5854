#include "interpol.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {
namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;  // 3.141592654 / 180
constexpr const char* kOutOfRange = "Out of Range error.";

// Where a point lies in its cell along one axis of the input grid.
struct CellAxis {
    std::size_t corner = 0;  // index of the cell's lower corner sample
    double t1 = 0, t2 = 0;   // distances to the lower and the upper corner, in spacings
    bool nearLow = false;    // within 1e-6 spacings of a corner: interpolate along the edge
    bool nearHigh = false;
};

// One axis of the input grid: n samples spaced d, centred on index n / 2.
class InputAxis {
public:
    InputAxis(int n, double size)
        : n_(n), d_(size / (n - 1)), lower_(-(n / 2) * d_), upper_((n - 1 - n / 2) * d_),
          eps_(d_ * 1e-6) {}

    // Strictly inside the span of the samples.
    bool inside(double s) const { return lower_ < s && s < upper_; }

    // The cell of an inside point s. The cell index comes from the floor of the point's
    // own grid coordinate; it is kept within the grid, so a coordinate rounded up onto the
    // last sample still reads only samples that exist.
    CellAxis locate(double s) const {
        const double cell = std::floor(s / d_ + n_ / 2 + 1);
        const long c = cell < 1 ? 1 : cell > n_ - 1 ? n_ - 1 : static_cast<long>(cell);
        const double x1 = (c - n_ / 2 - 1) * d_;
        if (x1 - eps_ > s || x1 + d_ + eps_ < s) throw Error(kOutOfRange);
        const double d1 = s - x1, d2 = x1 + d_ - s;
        if (d1 < -eps_ || d2 < -eps_) throw Error(kOutOfRange);
        CellAxis axis;
        axis.corner = static_cast<std::size_t>(c - 1);
        axis.t1 = d1 / d_;
        axis.t2 = d2 / d_;
        axis.nearLow = std::fabs(d1) < eps_;
        axis.nearHigh = std::fabs(d2) < eps_;
        return axis;
    }

private:
    int n_;
    double d_, lower_, upper_, eps_;
};

// Bilinear interpolation within one cell; on (or within 1e-6 spacings of) an edge, linear
// interpolation along that edge, the edges taken in a fixed order.
template <class Samples>
Complex cellValue(Samples samples, int n, const CellAxis& ax, const CellAxis& ay) {
    const std::size_t low = ax.corner * std::size_t(n) + ay.corner, high = low + std::size_t(n);
    const Complex f00 = samples[low], f01 = samples[low + 1], f10 = samples[high],
                  f11 = samples[high + 1];
    if (ax.nearLow) return f00 + (f01 - f00) * ay.t1;
    if (ay.nearLow) return f00 + (f10 - f00) * ax.t1;
    if (ax.nearHigh) return f10 + (f11 - f10) * ay.t1;
    if (ay.nearHigh) return f01 + (f11 - f01) * ax.t1;
    return f00 * (ax.t2 * ay.t2) + f10 * (ax.t1 * ay.t2) + f01 * (ax.t2 * ay.t1) +
           f11 * (ax.t1 * ay.t1);
}

// The output coordinate of index i, less the shift: (i - n/2) d' - shift.
std::vector<double> shiftedCoordinates(int n, double size, double shift) {
    const double spacing = size / (n - 1);
    std::vector<double> values(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) values[i] = (i - n / 2) * spacing - shift;
    return values;
}

std::vector<double> scaled(const std::vector<double>& values, double factor) {
    std::vector<double> result(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) result[i] = values[i] * factor;
    return result;
}

bool allZero(const std::vector<double>& values) {
    for (double v : values)
        if (v != 0.0) return false;
    return true;
}

}  // namespace

void interpolate(const FieldIn& in, const InterpolGeometry& geometry, FieldOut& out) {
    const int n = out.n;
    const double m = geometry.magnification;
    const double theta = geometry.angleDegrees * kRadiansPerDegree;
    const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
    const InputAxis grid(in.n, in.params.size);

    // The input point of output sample (row j, column i) is
    // xs = (X_i cos + Y_j sin) / m, ys = (Y_j cos - X_i sin) / m; the four products depend
    // on one index each.
    const std::vector<double> x = shiftedCoordinates(n, geometry.newSize, geometry.xShift);
    const std::vector<double> y = shiftedCoordinates(n, geometry.newSize, geometry.yShift);
    const std::vector<double> xCos = scaled(x, cosTheta), xSin = scaled(x, sinTheta);
    const std::vector<double> yCos = scaled(y, cosTheta), ySin = scaled(y, sinTheta);

    if (allZero(xSin) && allZero(ySin)) {
        // No rotation: xs depends on the column alone and ys on the row alone, so every
        // cell position is found once per row and once per column.
        std::vector<std::size_t> rows;
        std::vector<CellAxis> rowAxes;
        for (int j = 0; j < n; ++j) {
            const double ys = yCos[j] / m;
            if (!grid.inside(ys)) continue;
            rows.push_back(std::size_t(j));
            rowAxes.push_back(grid.locate(ys));
        }
        withSamples(in, [&](auto samples) {
            forEachColumnBlock(n, n, 5.0, [&](int firstColumn, int endColumn) {
                const InputAxis axis = grid;
                const double magnification = m;
                const int inputN = in.n;
                const std::size_t* const rowIndex = rows.data();
                const CellAxis* const rowAxis = rowAxes.data();
                const std::size_t rowCount = rows.size();
                const auto from = samples;
                for (int i = firstColumn; i < endColumn; ++i) {
                    const double xs = xCos[i] / magnification;
                    if (!axis.inside(xs)) continue;
                    const CellAxis ax = axis.locate(xs);
                    Complex* column = out.samples + std::size_t(i) * std::size_t(n);
                    for (std::size_t k = 0; k < rowCount; ++k)
                        column[rowIndex[k]] = cellValue(from, inputN, ax, rowAxis[k]) / magnification;
                }
            });
        });
    } else {
        withSamples(in, [&](auto samples) {
            forEachColumnBlock(n, n, 20.0, [&](int firstColumn, int endColumn) {
                const InputAxis axis = grid;
                const double magnification = m;
                const int inputN = in.n, outputN = n;
                const double *const xCosAt = xCos.data(), *const xSinAt = xSin.data();
                const double *const yCosAt = yCos.data(), *const ySinAt = ySin.data();
                const auto from = samples;
                for (int i = firstColumn; i < endColumn; ++i) {
                    Complex* column = out.samples + std::size_t(i) * std::size_t(outputN);
                    for (int j = 0; j < outputN; ++j) {
                        const double xs = (xCosAt[i] + ySinAt[j]) / magnification;
                        const double ys = (yCosAt[j] - xSinAt[i]) / magnification;
                        if (!axis.inside(xs) || !axis.inside(ys)) continue;
                        column[j] = cellValue(from, inputN, axis.locate(xs), axis.locate(ys)) /
                                    magnification;
                    }
                }
            });
        });
    }

    out.params = copiedParams(in.params);
    out.params.size = geometry.newSize;
    out.params.n = n;
}

}  // namespace rw
