#include "hard_edge.hpp"

#include <cmath>
#include <vector>

#include "element_coordinates.hpp"

namespace rw {
namespace {

// Degrees to the rotation angle theta = -Phi * pi / 180 with pi taken as 3.1415927.
constexpr double kDegreesToTheta = -0.01745329277777778;

// Copies the samples of the columns [first, end) for which passes(row, col) holds and
// writes 0 for the others. `passes` holds values, not references (copied to a local).
// Its own loop rather than mapColumns: reading a sample only where it passes measured
// 9-12% faster on the turned rectangle at N = 256.
template <class Passes, class From>
void cutColumns(const Passes& passes, From from, Complex* to, int n, int first, int end) {
    const Passes test = passes;
    const From src = from;
    const int rows = n;
    Complex* const o = to;
    for (int c = first; c < end; ++c) {
        const std::size_t start = std::size_t(c) * rows;
        for (int r = 0; r < rows; ++r) o[start + r] = test(r, c) ? src[start + r] : Complex(0.0, 0.0);
    }
}

struct CircularCut {
    std::vector<double> X, Y;
    double radius2;
    bool wantInside;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        cutColumns(
            [x = X.data(), y = Y.data(), radius2 = radius2, wantInside = wantInside](int r, int c) {
                const bool inside = x[c] * x[c] + y[r] * y[r] <= radius2;
                return inside == wantInside;
            },
            from, to, n, first, end);
    }
};

// u = X cos(theta) + Y sin(theta) along the width, v = Y cos(theta) - X sin(theta)
// along the height; their row and column parts are tabulated once.
struct RectangularCut {
    std::vector<double> xCos, xSin, yCos, ySin;
    double halfW, halfH;
    bool aperture;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        if (aperture) {
            cutColumns([xc = xCos.data(), xs = xSin.data(), yc = yCos.data(), ys = ySin.data(), halfW = halfW,
                        halfH = halfH](int r, int c) {
                return std::fabs(xc[c] + ys[r]) <= halfW && std::fabs(yc[r] - xs[c]) <= halfH;
            }, from, to, n, first, end);
        } else {
            cutColumns([xc = xCos.data(), xs = xSin.data(), yc = yCos.data(), ys = ySin.data(), halfW = halfW,
                        halfH = halfH](int r, int c) {
                return !(std::fabs(xc[c] + ys[r]) < halfW && std::fabs(yc[r] - xs[c]) < halfH);
            }, from, to, n, first, end);
        }
    }
};

}  // namespace

SampleMapPtr circularMap(const FieldIn& in, double radius, double xShift, double yShift, Opening opening) {
    return sampleMap(in.n, 1.0,
                     CircularCut{elementCoordinates(in.n, in.params.size, xShift),
                                 elementCoordinates(in.n, in.params.size, yShift), radius * radius,
                                 opening == Opening::Inside});
}

SampleMapPtr rectangularMap(const FieldIn& in, double w, double h, double xShift, double yShift,
                            double phiDegrees, Opening opening) {
    const int n = in.n;
    const std::vector<double> X = elementCoordinates(n, in.params.size, xShift);
    const std::vector<double> Y = elementCoordinates(n, in.params.size, yShift);
    RectangularCut cut{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
                       std::vector<double>(n), w / 2, h / 2, opening == Opening::Inside};
    if (phiDegrees == 0.0) {
        cut.xCos = X;
        cut.yCos = Y;  // sines stay 0: u = X, v = Y exactly
    } else {
        const double theta = phiDegrees * kDegreesToTheta;
        const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
        for (int i = 0; i < n; ++i) {
            cut.xCos[i] = X[i] * cosTheta;
            cut.xSin[i] = X[i] * sinTheta;
            cut.yCos[i] = Y[i] * cosTheta;
            cut.ySin[i] = Y[i] * sinTheta;
        }
    }
    return sampleMap(n, 1.0, std::move(cut));
}

void circularElement(const FieldIn& in, double radius, double xShift, double yShift,
                     Opening opening, FieldOut& out) {
    runSampleMap(in, *circularMap(in, radius, xShift, yShift, opening), out);
}

void rectangularElement(const FieldIn& in, double w, double h, double xShift, double yShift,
                        double phiDegrees, Opening opening, FieldOut& out) {
    runSampleMap(in, *rectangularMap(in, w, h, xShift, yShift, phiDegrees, opening), out);
}

}  // namespace rw
