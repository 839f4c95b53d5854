// Blocks of long vectors (a Krylov basis of fields: `length` samples per column, columns
// one after another) and the few operations an eigen-solver does on them, shared among
// the worker threads in chunks of rows fixed by the length alone, with partial sums
// added in chunk order: the bits never depend on the thread count. Host-free.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "small_schur.hpp"

namespace rw::tall {

using Complex = std::complex<double>;

// c(a, b) = sum over rows of conj(v(:, a)) w(:, b), for nv columns of v and nw of w; c is
// nv x nw, column-major, with leading dimension ldc.
void project(const Complex* v, int nv, const Complex* w, int nw, std::size_t length, Complex* c, int ldc);

// w(:, b) -= sum over a of v(:, a) c(a, b).
void subtract(const Complex* v, int nv, const Complex* c, int ldc, Complex* w, int nw, std::size_t length);

// w(:, b) -= sum over a of v(:, a) c(a, b), then d = the projection of the new w as by
// `project` (d is nv x nw with leading dimension ldd): one pass over v serves both, with
// the bits of the two calls one after the other.
void subtractAndProject(const Complex* v, int nv, const Complex* c, int ldc, Complex* w, int nw, std::size_t length,
                        Complex* d, int ldd);

// The first p columns of v become v(:, 0:j) q(0:j, 0:p), in place (p <= j).
void combineInPlace(Complex* v, int j, const dense::Matrix& q, int p, std::size_t length);

// The Euclidean norm of one column (its entries scaled by their largest part first, so
// that no finite column overflows).
double columnNorm(const Complex* w, std::size_t length);

// The norms of the nw columns of w (as columnNorm), and, unless gram is null, the
// products gram(a, b) = sum over rows of conj(w(:, a)) w(:, b) for a < b (nw x nw,
// column-major, as `project` sums them), in one pass over w.
void gramAndNorms(const Complex* w, int nw, std::size_t length, Complex* gram, double* norms);

// w becomes w r^-1 for the upper triangular r (nw x nw, real diagonal), column by column:
// w(:, b) = (w(:, b) - sum over a < b of w(:, a) r(a, b)) / r(b, b), the new columns.
void triangularSolveInPlace(Complex* w, int nw, std::size_t length, const dense::Matrix& r);

// w = 0.
void zero(Complex* w, std::size_t length);

// w *= factor.
void scale(Complex* w, Complex factor, std::size_t length);

// Pseudo-random complex entries, real and imaginary parts uniform in [-0.5, 0.5): the
// same numbers for the same stream on every machine (a counter hashed by SplitMix64).
void fillPseudoRandom(Complex* w, std::size_t length, std::uint64_t stream);

}  // namespace rw::tall
