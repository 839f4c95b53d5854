// The back focal plane of an ideal thin lens by a matrix Fourier transform: the
// Fraunhofer integral of the field before the lens, evaluated on a window of the caller's
// choice as two products with the centred DFT matrix. No lens phase is sampled. Host-free.
#pragma once

#include <cstddef>
#include <memory>

#include "field.hpp"

namespace rw {

// The centred DFT matrix between an axis of `inputN` samples (index j, b = j - inputN/2)
// and one of n samples (index k, a = k - n/2): E(k, j) = exp(-i alpha a b). Since
// E(-a, b) = E(a, -b) = conj(E(a, b)), only cos(alpha a b) and sin(alpha a b) for
// 0 <= a <= n/2, 0 <= b <= inputN/2 are held, packed for the products. The same matrix
// serves both axes (the grids are square).
struct FocalTransform;

// The transform for (n, inputN, alpha), taken from the kept ones when one of the same
// geometry is there, else computed and kept: at most kFocalTransformsKept of them and
// kFocalTransformBytes in all (a larger one is computed and not kept; the oldest go
// first). Kept until the plug-in is unloaded, or releaseFocalTransforms().
std::shared_ptr<const FocalTransform> focalTransform(int n, int inputN, double alpha);
inline constexpr std::size_t kFocalTransformsKept = 8;
inline constexpr std::size_t kFocalTransformBytes = std::size_t(64) << 20;

// What is kept now (for tests), and a way to drop it.
std::size_t focalTransformsKept();
std::size_t focalTransformBytesKept();
void releaseFocalTransforms();

// out(v, u) = dx^2 / (i lambda f) * sum over x, y of F(y, x) exp(-i 2 pi (x u + y v) / (lambda f)),
// the input on its own grid (spacing dx = size/N, centre sample N/2) and the output on n x n
// samples of spacing window/n centred on sample n/2 (out.n is n). Every output sample is
// written; out.params is left to the caller. The value checks are the caller's: f and
// window positive and finite, a grid of finite nonzero size, a finite nonzero wavelength,
// no spherical coordinates. Each sample is the same sum in the same order for any thread
// count, and whether the transform was kept or computed afresh.
// Throws std::bad_alloc when scratch memory cannot be had.
void focalPlane(const FieldIn& in, double f, double window, FieldOut& out);

// The alpha of focalPlane's transform: 2 pi dx du / (lambda f).
double focalPlaneAlpha(const GridParams& in, double f, double window, int n);

}  // namespace rw
