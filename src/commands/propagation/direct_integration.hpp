// Propagation over a distance z by direct integration onto a new grid of side
// `newSize` and dimension out.n: every output sample sums the input samples weighted by
// the Fresnel kernel integrated exactly over each input cell. Host-free.
#pragma once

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

// Fout(j, i) = pre * sum over k, l of Fin(l, k) K(i, k) K(j, l), pre = -i/2 (+i/2 for
// lambda z < 0), computed as two complex matrix products, pre * K * Fin * K^T.
// out.n is the new dimension; out.params is left to the caller.
void propagateDirect(const FieldIn& in, double z, double newSize, FieldOut& out);

}  // namespace rw
