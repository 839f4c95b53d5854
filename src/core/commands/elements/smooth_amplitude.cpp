/*
 * Multiplies a field by a real transmission factor that varies smoothly with distance from an
 * element's centre, or is uniform for plain attenuation. The public functions choose a factor, and
 * one shared helper applies it to the samples. Centre values and attenuation are given as
 * intensities, so square roots turn them into amplitudes. Gaussian shapes separate into one table
 * per axis, while the super-Gaussian needs the combined squared radius at each sample.
 */
#include "smooth_amplitude.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "element_coordinates.hpp"

namespace rw {
namespace {

// costPerSample: one thread's time for one factor, in nanoseconds roughly. `factor`
// holds its values, not references (it is copied into each block).
template <class Factor>
void scaleSamples(const FieldIn& in, FieldOut& out, double costPerSample, const Factor& factor) {
    // The factor is copied, but the pointers inside it are not followed: the callers' tables must
    // stay alive until this call returns.
    mapSamples(in, out, costPerSample, [factor](int r, int c, Complex v) {
        const double t = factor(r, c);
        return Complex(v.real() * t, v.imag() * t);
    });
}

// exp(-d^2 / denominator) for the element coordinate d of every index; 0 / 0 (the
// centre of a zero-width Gaussian) counts as exponent 0.
std::vector<double> gaussFactors(int n, double size, double shift, double denominator) {
    std::vector<double> f = squaredElementCoordinates(n, size, shift);
    // With a zero denominator, any nonzero d gives exp(-infinity) = 0, so only samples exactly on
    // the centre keep a factor of 1.
    for (double& d2 : f) d2 = (d2 == 0.0 && denominator == 0.0) ? 1.0 : std::exp(-d2 / denominator);
    return f;
}

// exp(-r^2 / (2 w^2)) = exp(-X^2 / (2 w^2)) exp(-Y^2 / (2 w^2)): one table per axis.
void gaussAperture(const FieldIn& in, const SmoothElement& e, FieldOut& out) {
    // The 2 belongs to the amplitude; squaring gives intensity exp(-r^2 / w^2). With centre 0.25
    // and r = w, the amplitude factor is 0.5 exp(-0.5), about 0.303.
    const double denominator = 2 * (e.w * e.w);
    const std::vector<double> fx = gaussFactors(in.n, in.params.size, e.xShift, denominator);
    const std::vector<double> fy = gaussFactors(in.n, in.params.size, e.yShift, denominator);
    const double amplitude = std::sqrt(e.centre);
    scaleSamples(in, out, 1.0, [x = fx.data(), y = fy.data(), amplitude](int r, int c) {
        return amplitude * x[c] * y[r];
    });
}

void gaussScreen(const FieldIn& in, const SmoothElement& e, FieldOut& out) {
    // No factor 2 here, because the Gaussian is subtracted in intensity before the root is taken.
    // With centre 0.25 and r = w, the factor is sqrt(1 - 0.75 / e), about 0.851.
    const double denominator = e.w * e.w;
    const std::vector<double> fx = gaussFactors(in.n, in.params.size, e.xShift, denominator);
    const std::vector<double> fy = gaussFactors(in.n, in.params.size, e.yShift, denominator);
    const double depth = 1 - e.centre;
    scaleSamples(in, out, 3.0, [x = fx.data(), y = fy.data(), depth](int r, int c) {
        return std::sqrt(1 - depth * (x[c] * y[r]));
    });
}

void superGauss(const FieldIn& in, const SmoothElement& e, FieldOut& out) {
    const bool screen = e.kind == SmoothKind::Screen;
    // A screen of zero width blocks nothing, not even at its centre; returning early also keeps
    // log(0) out of g.
    if (screen && e.w == 0.0) {
        scaleSamples(in, out, 0.5, [](int, int) { return 1.0; });
        return;
    }
    const double g = e.w == 0.0 ? 0.0 : 2 * e.power * std::log(e.w);
    const double root = std::sqrt(e.centre);
    const double depth = 1 - e.centre;
    const std::vector<double> x2 = squaredElementCoordinates(in.n, in.params.size, e.xShift);
    const std::vector<double> y2 = squaredElementCoordinates(in.n, in.params.size, e.yShift);
    scaleSamples(in, out, 40.0, [x = x2.data(), y = y2.data(), power = e.power, g, root, depth,
                                 screen](int r, int c) {
        const double r2 = x[c] + y[r];
        // Both kinds equal sqrt(centre) here, since 1 - depth is centre. Returning early avoids
        // log(0), which a power of 0 would turn into NaN.
        if (r2 == 0.0) return root;
        // For nonzero w this is (r^2 / w^2)^power, computed through logarithms: r = 2w with power
        // 2 gives 16, and r = w gives 1 for any power.
        const double p = std::exp(power * std::log(r2) - g);
        return screen ? std::sqrt(1 - depth * std::exp(-p)) : root * std::exp(-0.5 * p);
    });
}

}  // namespace

void smoothElement(const FieldIn& in, const SmoothElement& element, FieldOut& out) {
    // Shape is tested first because superGauss handles both apertures and screens itself.
    if (element.shape == SmoothShape::SuperGauss)
        superGauss(in, element, out);
    else if (element.kind == SmoothKind::Aperture)
        gaussAperture(in, element, out);
    else
        gaussScreen(in, element, out);
}

void attenuate(const FieldIn& in, double intensityFactor, FieldOut& out) {
    const double t = std::sqrt(intensityFactor);
    scaleSamples(in, out, 0.5, [t](int, int) { return t; });
}

}  // namespace rw
