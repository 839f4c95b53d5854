// Phase factors that split into a column part and a row part, exp(i (a(x) + b(y))):
// the sines and cosines are taken 2 n times instead of n * n times.
#pragma once

#include <complex>
#include <vector>

namespace rw {

// Unit factors exp(i phase[k]) of a table of phases.
std::vector<std::complex<double>> unitFactors(const std::vector<double>& phase);

// out(r, c) = in(r, c) * colFactor[c] * rowFactor[r] for n x n samples stored column by
// column (element (r, c) at c * n + r). `in` and `out` may be the same buffer.
void applySeparableFactors(const std::complex<double>* in, std::complex<double>* out, int n,
                           const std::vector<std::complex<double>>& colFactor,
                           const std::vector<std::complex<double>>& rowFactor);

}  // namespace rw
