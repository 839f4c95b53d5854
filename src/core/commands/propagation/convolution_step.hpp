// Propagation over a distance d > 0 by convolution with the Fresnel kernel integrated
// exactly over each grid cell. Shared by RWFresnel and the lens variant. Host-free.
#pragma once

#include <vector>

#include "field.hpp"

namespace rw {

// The 1D kernel Kx(t) for offsets t = -N/2 .. N/2 (N/2 in integer division), at index
// t + N/2: with F = C + iS, s = dx sqrt(2 / (lambda d)), dx = size / (N - 1),
//   K1(a) = F((a + 1) s) - F(a s) for -N/2 <= a <= N/2 - 1, 0 otherwise,
//   Kx(t) = (K1(t) + K1(t - 1)) / 2,
// the kernel integrated over the two cells around offset t, averaged.
std::vector<Complex> convolutionKernel(int n, double size, double lambda, double d);

// Fout(r, c) = exp(i p) (-i/2) sum over r', c' of Fin(r', c') Kx(c - c') Kx(r - r'),
// p = 6.283185308 d / lambda: the kernel is separable, so one 1D convolution along the
// columns, then one along the rows, each by transforms of length L >= N + N/2 (no
// wrap-around reaches an output sample). Any N, odd included. Fills out.samples only.
// Each axis is one fused pass of the transform adapter (fft::convolveColumns, then
// fft::convolveRows in place on out). Scratch: one block of padded lines, a few L
// samples. Throws std::bad_alloc or rw::Error("Not enough memory.") when scratch
// cannot be had.
void convolutionStep(const FieldIn& in, double d, FieldOut& out);

}  // namespace rw
