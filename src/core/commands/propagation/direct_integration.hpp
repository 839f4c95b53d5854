// Propagation over a distance z by direct integration onto a new grid of side
// `newSize` and dimension out.n: every output sample sums the input samples weighted by
// the Fresnel kernel integrated exactly over each input cell. Host-free.
#pragma once

#include <vector>

#include "complex_product.hpp"
#include "field.hpp"

namespace rw {

// The 1D kernel factor K(j, l) = F(e+) - F(e-), F = C + iS, between output sample j and
// input sample l along one axis, with the cell edges e+- = (2 (x'(l) - x(j)) +- dx) q,
// q = sqrt(1 / (2 lambda z)). Input spacing dx = size / (N - 1), output spacing
// dn = newSize / (n - 1), both centred on index N/2 and n/2.
//   lambda z > 0: as above;
//   lambda z < 0: the conjugate of the kernel for |lambda z| (propagation backwards);
//   lambda z = 0: the limit z -> 0+, F(+-Inf) = +-(1 + i)/2 and F(0) = 0, so every output
//                 point takes the input cell that contains it (the mean of the two cells
//                 on an edge) and 0 outside the input grid.
SplitMatrix directKernel(int n, double newSize, int inputN, double size, double lambda, double z);

// Whether the output spacing newSize / (n - 1) equals the input spacing size / (N - 1)
// to a relative 4 epsilon (a few rounding steps, whatever way newSize was computed from
// size). Then x'(l) - x(j) = (l - j + n/2 - N/2) dx up to a shift of the order of the
// rounding of the coordinates themselves, and K(j, l) depends on l - j alone (a
// Toeplitz matrix).
bool sameSpacing(int n, double newSize, int inputN, double size);

// The n + N - 1 distinct values of the Toeplitz kernel, as convolution weights: index
// t + N - 1 holds K(j, l) for j - l = t, t = -(N - 1) .. n - 1, the separation
// x'(l) - x(j) taken as (n/2 - N/2 - t) dx, dx = size / (N - 1). Same cases of
// lambda z as directKernel.
std::vector<Complex> toeplitzKernel(int n, int inputN, double size, double lambda, double z);

// Fout(j, i) = pre * sum over k, l of Fin(l, k) K(i, k) K(j, l), pre = -i/2 (+i/2 for
// lambda z < 0), that is pre * K * Fin * K^T.
//   Equal spacings (sameSpacing): K * X is a linear convolution of each column of X
//   with the toeplitzKernel weights, done by zero-padded transforms of a length
//   L >= n + N - 1 with factors 2, 3, 5, 7 only, along the columns and then along the
//   rows, each axis one fused pass of the transform adapter: O(L (n + N) log L).
//   Scratch: the n x N intermediate (none for n = N: it is kept in out) and one
//   block of padded lines.
//   Otherwise: two dense complex matrix products, O(n N (n + N)): the kernel (its
//   Fresnel integrals shared out among threads) times the field read in place, then by
//   the kernel transposed; each product sums in an order fixed by the shapes alone.
// out.n is the new dimension; out.params is left to the caller. Throws std::bad_alloc
// or rw::Error("Not enough memory.") when scratch memory cannot be had.
void propagateDirect(const FieldIn& in, double z, double newSize, FieldOut& out);

// The two paths of propagateDirect on their own (for tests and benchmarks): the dense
// products for any spacing; the transforms, taking the output spacing as the input's.
void propagateDirectDense(const FieldIn& in, double z, double newSize, FieldOut& out);
void propagateDirectToeplitz(const FieldIn& in, double z, FieldOut& out);

}  // namespace rw
