// Phase factors that split into a column part and a row part, exp(i (a(x) + b(y))):
// the sines and cosines are taken 2 n times instead of n * n times.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "column_blocks.hpp"

namespace rw {

// Unit factors exp(i phase[k]) of a table of phases.
std::vector<std::complex<double>> unitFactors(const std::vector<double>& phase);

namespace detail {

// The textbook product, written out so that the compiler vectorises it and no
// special-value handling of std::complex's operator* runs per sample.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace detail

// out(r, c) = in(r, c) * colFactor[c] * rowFactor[r] for n x n samples stored column by
// column (element (r, c) at c * n + r). `in` is indexable like an array of complex
// values (a pointer, or a reader of real samples); it may be `out` itself.
template <class Samples>
void applySeparableFactors(Samples in, std::complex<double>* out, int n,
                           const std::vector<std::complex<double>>& colFactor,
                           const std::vector<std::complex<double>>& rowFactor) {
    forEachColumnBlock(n, n, 1.0, [&](int firstColumn, int endColumn) {
        const int rows = n;
        const Samples from = in;
        const std::complex<double>* const row = rowFactor.data();
        std::complex<double>* const o = out;
        for (int c = firstColumn; c < endColumn; ++c) {
            const std::complex<double> fc = colFactor[c];
            const std::size_t start = std::size_t(c) * rows;
            for (int r = 0; r < rows; ++r)
                o[start + r] = detail::times(from[start + r], detail::times(fc, row[r]));
        }
    });
}

}  // namespace rw
