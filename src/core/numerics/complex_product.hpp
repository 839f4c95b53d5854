// Product of complex matrices held as separate real and imaginary planes, column-major.
// The planes keep the inner loops free of complex shuffles, so they vectorise. Host-free.
#pragma once

#include <cstddef>
#include <vector>

#include "sample_source.hpp"

namespace rw {

// A rows x cols complex matrix, element (r, c) at c * rows + r of each plane.
struct SplitMatrix {
    int rows = 0, cols = 0;
    std::vector<double> re, im;

    SplitMatrix() = default;
    SplitMatrix(int r, int c) : rows(r), cols(c), re(std::size_t(r) * c), im(std::size_t(r) * c) {}
    std::size_t index(int r, int c) const { return std::size_t(c) * rows + r; }
};

// c = a * b; c must be a.rows x b.cols and a.cols == b.rows. Cache-blocked: a is packed
// in panels of a few rows, b in tiles of a few columns by a block of its inner dimension,
// so b is read as it is stored. Threads share the tiles of c; every element of c is the
// same sum in the same order for any thread count.
void multiply(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c);

// c = a * b with b the a.cols x c.cols column-major samples of `b` (a field's samples,
// complex or real, read in place).
void multiply(const SplitMatrix& a, const SampleSource& b, SplitMatrix& c);

// c = a * transpose(b); b is c.cols x a.cols.
void multiplyTransposed(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c);

}  // namespace rw
