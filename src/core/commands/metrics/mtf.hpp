// Modulation transfer function of incoherent imaging from a focal-plane field (the
// coherent amplitude of a point's image): the modulus of the Fourier transform of its
// intensity, 1 at zero frequency. Host-free.
#pragma once

#include <cstddef>

#include "field.hpp"

namespace rw {

// mtf (N x N, column-major) = |T(I)| / |T(I) at zero frequency|, I = |sample|^2 of the
// field as RWConvert returns it (its curvature changes the intensity by rounding only),
// laid out like RWFieldFFT's spectrum: zero frequency at row N/2, column N/2, element
// (r, c) at the frequencies fx = -(c - N/2)/size, fy = -(r - N/2)/size (frequencyAxis, the
// frequencies RWGrid gives; the MTF is even, so it is also the value at +(c - N/2)/size). Throws
// rw::Error for a field in the spectral domain, a grid of zero or non-finite size or a
// field without light. The same bits for any thread count.
void modulationTransfer(const FieldIn& in, double* mtf);

// The MTF along x (mx) and along y (my) at `count` frequencies nu (cycles per length unit,
// finite; any value, not only the grid's): |sum over the samples of I exp(-2 pi i nu x)|
// over the sum of I, the transform of the band-limited intensity the samples stand for,
// from the sums of I down the columns and along the rows. At the grid's frequencies it is
// the map of modulationTransfer, to rounding. The same failures, and rw::Error for a
// frequency that is not finite. The same bits for any thread count.
void modulationTransferAt(const FieldIn& in, const double* nu, std::size_t count, double* mx, double* my);

// The frequencies of the rows or columns of the result, -(j - N/2)/size, in cycles per
// length unit: RWGrid's fx and fy, the frequencies RWFieldFFT(1, F)'s samples hold.
void frequencyAxis(const GridParams& p, double* axis);

}  // namespace rw
