// The phase of a thin lens, shared by RWLens and RWConvert.
#pragma once

#include <complex>
#include <vector>

#include "separable_phase.hpp"

namespace rw {

// The column and row factors of the lens phase: exp(i phi) = colFactor[c] rowFactor[r].
struct LensFactors {
    std::vector<std::complex<double>> colFactor, rowFactor;
};
LensFactors lensFactors(int n, double size, double lambda, double f, double xShift,
                        double yShift);

// Multiplies n x n samples (column-major, row along y, column along x, centre at index
// n / 2, spacing size / n) by exp(i phi), phi = -k ((x - xShift)^2 + (y - yShift)^2) / (2 f)
// with k = 6.2831852 / lambda. f > 0 converges, f < 0 diverges, f = 0 gives NaN samples.
// `in` is a pointer or a reader of real samples; a pointer may be `out` itself. Nothing
// else is read or written.
template <class Samples>
void applyLensPhase(Samples in, std::complex<double>* out, int n, double size, double lambda,
                    double f, double xShift, double yShift) {
    const LensFactors factors = lensFactors(n, size, lambda, f, xShift, yShift);
    applySeparableFactors(in, out, n, factors.colFactor, factors.rowFactor);
}

// The same, in place.
inline void applyLensPhase(std::complex<double>* samples, int n, double size, double lambda,
                           double f, double xShift, double yShift) {
    applyLensPhase<const std::complex<double>*>(samples, samples, n, size, lambda, f, xShift,
                                                yShift);
}

}  // namespace rw
