// The phase of a thin lens, shared by RWLens and RWConvert.
#pragma once

#include <complex>

namespace rw {

// Multiplies n x n samples (column-major, row along y, column along x, centre at index
// n / 2, spacing size / n) by exp(i phi), phi = -k ((x - xShift)^2 + (y - yShift)^2) / (2 f)
// with k = 6.2831852 / lambda. f > 0 converges, f < 0 diverges, f = 0 gives NaN samples.
// `in` and `out` may be the same buffer; nothing else is read or written.
void applyLensPhase(const std::complex<double>* in, std::complex<double>* out, int n, double size,
                    double lambda, double f, double xShift, double yShift);

// The same, in place.
inline void applyLensPhase(std::complex<double>* samples, int n, double size, double lambda,
                           double f, double xShift, double yShift) {
    applyLensPhase(samples, samples, n, size, lambda, f, xShift, yShift);
}

}  // namespace rw
