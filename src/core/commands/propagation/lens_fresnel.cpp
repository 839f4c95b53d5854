/*
 * Folds a lens and the distance after it into one scaled step, then divides by the grid scale.
 */
#include "lens_fresnel.hpp"

#include <limits>

#include "convolution_step.hpp"
#include "error.hpp"
#include "parallel.hpp"
#include "spherical.hpp"

namespace rw {

void lensFresnel(double f, double z, const FieldIn& in, FieldOut& out) {
    if (f == z) f += 1e-100;
    // Minus infinity as the at-focus value makes t exactly 0 fail the test below.
    const SphericalStep s = sphericalStep(f, z, in.params, -std::numeric_limits<double>::infinity());
    // Also the focus itself (zEff infinite or, for f = 0, zero) and a NaN lens.
    if (!(s.zEff > 0)) throw Error(kBehindTheFocus);
    convolutionStep(in, s.zEff, out);
    // With fEff = 2 and z = 1, m is 0.5: the side halves and the amplitudes double, so intensity
    // times area is kept.
    const double m = s.m;
    const std::size_t column = std::size_t(in.n);
    Complex* const samples = out.samples;
    parallel::forEachChunk(column, 16, double(column), [samples, m, column](std::size_t first, std::size_t last) {
        for (std::size_t k = first * column; k < last * column; ++k) samples[k] /= m;
    });
    out.params.size = s.newSize;
    out.params.curvature = s.newCurvature;
}

}  // namespace rw
