/*
 * Carries a field to a new grid by applying one kernel matrix along y and then, transposed, along
 * x. directKernel fills the matrix from differences of edge values; propagateDirect splits the
 * samples into real and imaginary arrays for the two products and joins them again with a constant
 * factor. Both functions test the sign of lambda z and must agree on it, because the kernel and
 * the constant are conjugated together.
 */
#include "direct_integration.hpp"

#include <cmath>

#include "fresnel_integrals.hpp"

namespace rw {
namespace {

// F at a cell edge in the limit z -> 0+: the sign of the edge alone counts.
Complex stepLimit(double edge) {
    const double half = edge > 0 ? 0.5 : edge < 0 ? -0.5 : 0.0;
    return {half, half};
}

}  // namespace

SplitMatrix directKernel(int n, double newSize, int inputN, double size, double lambda, double z) {
    SplitMatrix k(n, inputN);
    // Both grids need at least two points, since each spacing divides by the count less one.
    const double dn = newSize / (n - 1);
    const double dx = size / (inputN - 1);
    const double lz = lambda * z;
    const bool backwards = lz < 0;
    // At lambda z = 0 this is infinite, and an edge at zero would give 0 times infinity, hence the
    // separate branch below.
    const double q = std::sqrt(1 / (2 * std::fabs(lz)));  // NaN when lambda z is NaN
    for (int l = 0; l < inputN; ++l) {
        const double xIn = (l - inputN / 2) * dx;
        for (int j = 0; j < n; ++j) {
            const double d = xIn - (j - n / 2) * dn;
            Complex factor;
            // With dx = 2 and d = 0 the edges are 2 and -2 and the factor is 1 + i; with d = 1
            // they are 4 and 0, which gives half of that.
            if (lz == 0)
                factor = stepLimit(2 * d + dx) - stepLimit(2 * d - dx);
            else
                factor = fresnelF((2 * d + dx) * q) - fresnelF((2 * d - dx) * q);
            const std::size_t at = k.index(j, l);
            k.re[at] = factor.real();
            k.im[at] = backwards ? -factor.imag() : factor.imag();
        }
    }
    return k;
}

void propagateDirect(const FieldIn& in, double z, double newSize, FieldOut& out) {
    const int n = out.n, bigN = in.n;
    const SplitMatrix kernel = directKernel(n, newSize, bigN, in.params.size, in.params.lambda, z);

    SplitMatrix field(bigN, bigN);
    // Copied by flat index, which needs SplitMatrix to keep its entries in the order of the
    // field's samples.
    for (std::size_t s = 0; s < sampleCount(bigN); ++s) {
        field.re[s] = in.samples[s].real();
        field.im[s] = in.samples[s].imag();
    }
    // Along y: rows of the output from rows of the input.
    SplitMatrix alongY(n, bigN);
    multiply(kernel, field, alongY);
    field = SplitMatrix();

    // Along x: the same kernel, transposed.
    SplitMatrix transposed(bigN, n);
    for (int l = 0; l < bigN; ++l)
        for (int j = 0; j < n; ++j) {
            transposed.re[transposed.index(l, j)] = kernel.re[kernel.index(j, l)];
            transposed.im[transposed.index(l, j)] = kernel.im[kernel.index(j, l)];
        }
    SplitMatrix result(n, n);
    multiply(alongY, transposed, result);

    const bool backwards = in.params.lambda * z < 0;
    // At lambda z = 0 a point inside a cell gets 1 + i from each axis, and (1 + i)^2 times -i/2 is
    // 1, so the sample keeps its value.
    const Complex pre(0.0, backwards ? 0.5 : -0.5);
    for (std::size_t s = 0; s < sampleCount(n); ++s)
        out.samples[s] = pre * Complex(result.re[s], result.im[s]);
}

}  // namespace rw
