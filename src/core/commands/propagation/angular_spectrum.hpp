// Free-space propagation by the exact transfer function of the angular spectrum, for
// short distances and steep angles where the Fresnel transfer function fails.
#pragma once

#include "field.hpp"

namespace rw {

// The largest spatial frequency (along x or along y) that the sampled transfer function
// of distance z represents without aliasing on a spectrum of spacing du:
// 1 / (lambda sqrt((2 du z)^2 + 1)), where the phase's local frequency z u / sqrt(1/lambda^2 - u^2)
// reaches 1 / (2 du) (Matsushima and Shimobaba, Opt. Express 17, 19662, 2009).
double angularSpectrumBandLimit(double z, double lambda, double du);

// out = `in` propagated over z (any sign) by exp(i 2 pi z sqrt(1/lambda^2 - fx^2 - fy^2)) on
// its own periodic grid, with the waves beyond 1/lambda (evanescent) and the
// frequencies beyond the band limit along either axis dropped. Same grid and parameters
// as `in`. Throws rw::Error for a field in spherical coordinates, a wavelength or size
// that is not positive and finite, or a distance that is not finite.
void angularSpectrum(double z, const FieldIn& in, FieldOut& out);

}  // namespace rw
