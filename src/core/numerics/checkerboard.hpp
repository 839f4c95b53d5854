// Checkerboard signs that centre a transform of an M x M grid, and the general centring
// that also serves odd M.
//
// The sign of element (r, c) comes from two toggles started at +1: one flips after every
// element in storage order, the other after every column. That is (-1)^(r + c) for even
// M and (-1)^r for odd M. For even M, multiplying by it before a transform moves zero
// frequency from index 0 to index M/2 in both dimensions.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace rw {

inline double checkerboardSign(int row, int col, int m) {
    const long long flips = (long long)col * m + row + col;  // element toggles + column toggles
    return (flips & 1) ? -1.0 : 1.0;
}

// Calls visit(k, sign) for every element index k = c * m + r in storage order with the
// checkerboard sign of that element: fuse the signs into a pass that touches every sample.
template <class Visit>
inline void forEachCheckerboardSign(int m, Visit&& visit) {
    double element = 1.0, column = 1.0;
    std::size_t k = 0;
    for (int c = 0; c < m; ++c) {
        for (int r = 0; r < m; ++r, ++k) {
            visit(k, element * column);
            element = -element;
        }
        column = -column;
    }
}

// Multiplies the M x M samples in place by the checkerboard signs.
inline void applyCheckerboard(std::complex<double>* data, int m) {
    forEachCheckerboardSign(m, [data](std::size_t k, double sign) { data[k] *= sign; });
}

// Centring factors of one dimension for a transform with `sign`: element j gets
// exp(-sign 2 pi i j h / M) with h = M / 2, so that multiplying by t[r] t[c] before a
// transform leaving the sample domain puts zero frequency at row h, column h, and
// multiplying by them after a transform of the centred spectrum with `sign` returns to
// samples in their own order. For even M these are the signs (-1)^j exactly.
std::vector<std::complex<double>> centringFactors(int m, int sign);

// out = in multiplied by the centring factors t[r] t[c] of `sign`: the checkerboard
// signs for even M, the complex factors above for odd M. `in` may be `out`.
void applyCentring(const std::complex<double>* in, std::complex<double>* out, int m, int sign);
inline void applyCentring(std::complex<double>* data, int m, int sign) { applyCentring(data, data, m, sign); }

}  // namespace rw
