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

// The loop of a separable factor over the columns [first, end) of n x n samples stored
// column by column (element (r, c) at c * n + r): to(r, c) = from(r, c) * (col[c] * row[r]).
// `from` is indexable like an array of complex values (a pointer, or a reader of real
// samples); it may be `to` itself.
template <class Samples>
inline void separableColumns(Samples from, std::complex<double>* to, int n, int first, int end,
                             const std::complex<double>* col, const std::complex<double>* row) {
    const int rows = n;
    const Samples src = from;
    std::complex<double>* const o = to;
    for (int c = first; c < end; ++c) {
        const std::complex<double> fc = col[c];
        const std::size_t start = std::size_t(c) * rows;
        for (int r = 0; r < rows; ++r)
            o[start + r] = detail::times(src[start + r], detail::times(fc, row[r]));
    }
}

// A separable factor as an element (sample_map.hpp): its column and row tables.
struct SeparableFactors {
    std::vector<std::complex<double>> colFactor, rowFactor;
    template <class Samples>
    void columns(Samples from, std::complex<double>* to, int n, int first, int end) const {
        separableColumns(from, to, n, first, end, colFactor.data(), rowFactor.data());
    }
};

// out(r, c) = in(r, c) * colFactor[c] * rowFactor[r] for all n x n samples; `in` may be
// `out` itself.
template <class Samples>
void applySeparableFactors(Samples in, std::complex<double>* out, int n,
                           const std::vector<std::complex<double>>& colFactor,
                           const std::vector<std::complex<double>>& rowFactor) {
    forEachColumnBlock(n, n, 1.0, [&](int firstColumn, int endColumn) {
        separableColumns(in, out, n, firstColumn, endColumn, colFactor.data(), rowFactor.data());
    });
}

}  // namespace rw
