// Product of complex matrices held as separate real and imaginary planes, column-major.
// The planes keep the inner loops free of complex shuffles, so they vectorise. Host-free.
#pragma once

#include <cstddef>
#include <vector>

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
// in panels of a few rows, b is read in blocks of its inner dimension.
void multiply(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c);

}  // namespace rw
