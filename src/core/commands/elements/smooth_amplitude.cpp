/*
 * Multiplies the samples of a field by a real transmission computed from their position. The
 * Gaussian splits into one table per axis, so its exponentials are computed once per row and
 * column; the super-Gaussian does not split, so its tables hold squared distances and the
 * exponentials are taken per sample. Each element is a struct whose columns() passes its factor to
 * scaleColumns. smoothMap picks the struct and derives its constants, while smoothElement and
 * attenuate build such a map and run it at once.
 */
#include "smooth_amplitude.hpp"

#include <cmath>
#include <vector>

#include "element_coordinates.hpp"

namespace rw {
namespace {

// Every sample of the columns [first, end) times the real factor(r, c). `factor` holds
// its values, not references (it is copied into a local).
template <class Factor, class From>
void scaleColumns(const Factor& factor, From from, Complex* to, int n, int first, int end) {
    mapColumns([factor](int r, int c, Complex v) {
        const double t = factor(r, c);
        return Complex(v.real() * t, v.imag() * t);
    }, from, to, n, first, end);
}

// exp(-d^2 / denominator) for the element coordinate d of every index; 0 / 0 (the
// centre of a zero-width Gaussian) counts as exponent 0.
std::vector<double> gaussFactors(int n, double size, double shift, double denominator) {
    std::vector<double> f = squaredElementCoordinates(n, size, shift);
    // With a zero denominator, a sample off the centre gives -d2 / 0 = -infinity and so a factor
    // of exactly 0; only the centre needs the special case, since 0 / 0 would be NaN.
    for (double& d2 : f) d2 = (d2 == 0.0 && denominator == 0.0) ? 1.0 : std::exp(-d2 / denominator);
    return f;
}

// exp(-r^2 / (2 w^2)) = exp(-X^2 / (2 w^2)) exp(-Y^2 / (2 w^2)): one table per axis.
struct GaussAperture {
    std::vector<double> fx, fy;
    double amplitude;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        // The lambda captures pointers into the tables, so copying it is cheap, but this struct
        // must outlive the call. Columns index x and rows index y.
        scaleColumns([x = fx.data(), y = fy.data(), amplitude = amplitude](int r, int c) {
            return amplitude * x[c] * y[r];
        }, from, to, n, first, end);
    }
};

// The tables hold the intensity profile exp(-d^2 / w^2), and the root is taken after the product.
// With T = 0.25, depth is 0.75: t = sqrt(1 - 0.75) = 0.5 at the centre, rising to 1 far away.
struct GaussScreen {
    std::vector<double> fx, fy;
    double depth;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        scaleColumns([x = fx.data(), y = fy.data(), depth = depth](int r, int c) {
            return std::sqrt(1 - depth * (x[c] * y[r]));
        }, from, to, n, first, end);
    }
};

struct SuperGauss {
    std::vector<double> x2, y2;
    double power, g, root, depth;
    bool screen;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        scaleColumns([x = x2.data(), y = y2.data(), power = power, g = g, root = root, depth = depth,
                      screen = screen](int r, int c) {
            const double r2 = x[c] + y[r];
            // Keeps log(0) out of the exponent. root serves both kinds, because at P = 0 the
            // screen gives sqrt(1 - (1 - T)) = sqrt(T).
            if (r2 == 0.0) return root;
            // For power = 2, w = 2 and r2 = 8, g = 4 ln 2 and p = exp(2 ln 8 - 4 ln 2) = 64 / 16 =
            // 4, which is (8 / 4)^2.
            const double p = std::exp(power * std::log(r2) - g);
            return screen ? std::sqrt(1 - depth * std::exp(-p)) : root * std::exp(-0.5 * p);
        }, from, to, n, first, end);
    }
};

// The same factor t for every sample.
struct Uniform {
    double t;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        scaleColumns([t = t](int, int) { return t; }, from, to, n, first, end);
    }
};

}  // namespace

SampleMapPtr smoothMap(const FieldIn& in, const SmoothElement& e) {
    const int n = in.n;
    const double size = in.params.size;
    if (e.shape == SmoothShape::SuperGauss) {
        const bool screen = e.kind == SmoothKind::Screen;
        // Must come before g is formed: g = 0 would give this screen the profile of w = 1.
        if (screen && e.w == 0.0) return sampleMap(n, 0.5, Uniform{1.0});
        const double g = e.w == 0.0 ? 0.0 : 2 * e.power * std::log(e.w);
        return sampleMap(n, 40.0,
                         SuperGauss{squaredElementCoordinates(n, size, e.xShift),
                                    squaredElementCoordinates(n, size, e.yShift), e.power, g,
                                    std::sqrt(e.centre), 1 - e.centre, screen});
    }
    if (e.kind == SmoothKind::Aperture) {
        // The 2 turns the intensity radius into an amplitude profile: at r = w, t = sqrt(R) exp(-1
        // / 2), so t^2 = R / e.
        const double denominator = 2 * (e.w * e.w);
        return sampleMap(n, 1.0,
                         GaussAperture{gaussFactors(n, size, e.xShift, denominator),
                                       gaussFactors(n, size, e.yShift, denominator), std::sqrt(e.centre)});
    }
    const double denominator = e.w * e.w;
    return sampleMap(n, 3.0,
                     GaussScreen{gaussFactors(n, size, e.xShift, denominator),
                                 gaussFactors(n, size, e.yShift, denominator), 1 - e.centre});
}

SampleMapPtr attenuatorMap(const FieldIn& in, double intensityFactor) {
    // A factor of 0.25 scales both parts by 0.5. A negative factor has no real root and gives NaN.
    return sampleMap(in.n, 0.5, Uniform{std::sqrt(intensityFactor)});
}

void smoothElement(const FieldIn& in, const SmoothElement& element, FieldOut& out) {
    // The temporary pointer lasts until the full expression ends, which keeps the map and its
    // tables alive throughout the run.
    runSampleMap(in, *smoothMap(in, element), out);
}

void attenuate(const FieldIn& in, double intensityFactor, FieldOut& out) {
    runSampleMap(in, *attenuatorMap(in, intensityFactor), out);
}

}  // namespace rw
