#include "direct_integration.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

#include "fft.hpp"
#include "fresnel_integrals.hpp"
#include "parallel.hpp"
#include "sample_source.hpp"

namespace rw {
namespace {

// Relative agreement of the two spacings that counts as equal: four rounding steps.
// newSize = size (n - 1) / (N - 1), however it is written, lands within two. The fast
// path shifts the output coordinates x(j) by up to (n/2) |dn - dx|; the literal result
// follows that shift coherently over the whole sum, so it must stay at the order of
// the rounding of the coordinates themselves (measured: a relative 1e-14 on a 64-point
// grid already moves the result by 5e-12 of its maximum).
constexpr double kSpacingTolerance = 4 * std::numeric_limits<double>::epsilon();

// F at a cell edge in the limit z -> 0+: the sign of the edge alone counts.
Complex stepLimit(double edge) {
    const double half = edge > 0 ? 0.5 : edge < 0 ? -0.5 : 0.0;
    return {half, half};
}

// The argument of F at the cell edge 2 d +- dx, and F there; q as in directKernel,
// lz = lambda z (at lz = 0 the edge itself, whose sign alone counts).
double edgeArgument(double edge, double q, double lz) { return lz == 0 ? edge : edge * q; }
Complex edgeValue(double argument, double lz) { return lz == 0 ? stepLimit(argument) : fresnelF(argument); }

// The kernel along one axis for one input-output separation `d`, cell width dx.
Complex kernelFactor(double d, double dx, double q, double lz) {
    const Complex factor =
        edgeValue(edgeArgument(2 * d + dx, q, lz), lz) - edgeValue(edgeArgument(2 * d - dx, q, lz), lz);
    return lz < 0 ? std::conj(factor) : factor;
}

double edgeScale(double lz) { return std::sqrt(1 / (2 * std::fabs(lz))); }  // NaN for NaN lambda z

Complex prefactor(double lz) { return {0.0, lz < 0 ? 0.5 : -0.5}; }

}  // namespace

void propagateDirectDense(const FieldIn& in, double z, double newSize, FieldOut& out) {
    const int n = out.n, bigN = in.n;
    const SplitMatrix kernel = directKernel(n, newSize, bigN, in.params.size, in.params.lambda, z);
    // Along y: rows of the output from rows of the input, read in place.
    SplitMatrix alongY(n, bigN);
    multiply(kernel, SampleSource(in), alongY);
    // Along x: the same kernel, transposed.
    SplitMatrix result(n, n);
    multiplyTransposed(alongY, kernel, result);

    const Complex pre = prefactor(in.params.lambda * z);
    for (std::size_t s = 0; s < sampleCount(n); ++s)
        out.samples[s] = pre * Complex(result.re[s], result.im[s]);
}

void propagateDirectToeplitz(const FieldIn& in, double z, FieldOut& out) {
    const int n = out.n, bigN = in.n;
    const long long minimum = static_cast<long long>(n) + bigN - 1;
    if (minimum > INT_MAX) throw std::bad_alloc();
    const int length = fft::fastLength(static_cast<int>(minimum));
    const std::vector<Complex> kernel = toeplitzKernel(n, bigN, in.params.size, in.params.lambda, z);
    // The 1/L of the unscaled inverse transforms, and once the constant pre.
    const std::vector<Complex> alongColumns = fft::kernelSpectrum(kernel, -(bigN - 1), length, 1.0 / length);
    const std::vector<Complex> alongRows =
        fft::kernelSpectrum(kernel, -(bigN - 1), length, prefactor(in.params.lambda * z) / double(length));

    // Along y: each input column padded to L; its first n samples are the n x N
    // intermediate, kept in out itself when it fits exactly (n = N). Along x: each of
    // its rows padded to L; the first n samples are out.
    std::vector<Complex> scratch(n == bigN ? 0 : std::size_t(n) * bigN);
    Complex* alongY = n == bigN ? out.samples : scratch.data();
    fft::convolveColumns(in, bigN, bigN, alongY, n, n, bigN, alongColumns);
    fft::convolveRows(alongY, bigN, n, out.samples, n, n, n, alongRows);
}

SplitMatrix directKernel(int n, double newSize, int inputN, double size, double lambda, double z) {
    SplitMatrix k(n, inputN);
    const double dn = newSize / (n - 1);
    const double dx = size / (inputN - 1);
    const double lz = lambda * z;
    const double q = edgeScale(lz);
    auto store = [&k](int j, int l, Complex factor) {
        const std::size_t at = k.index(j, l);
        k.re[at] = factor.real();
        k.im[at] = factor.imag();
    };
    // Row j: the factors against every input cell. Neighbouring cells share an edge, and
    // where its argument comes out the same bit for bit (about 3 in 4), F there is taken
    // from the cell before instead of evaluated again.
    auto row = [&](int j, int l0, int l1) {
        double previousEdge = std::numeric_limits<double>::quiet_NaN();
        Complex previousF;
        for (int l = l0; l < l1; ++l) {
            const double d = (l - inputN / 2) * dx - (j - n / 2) * dn;
            const double lower = edgeArgument(2 * d - dx, q, lz), upper = edgeArgument(2 * d + dx, q, lz);
            const Complex lowerF = lower == previousEdge ? previousF : edgeValue(lower, lz);
            previousEdge = upper;
            previousF = edgeValue(upper, lz);
            const Complex factor = previousF - lowerF;
            store(j, l, lz < 0 ? std::conj(factor) : factor);
        }
    };
    // With n and N even, output j and input l mirror to n - j and N - l: both coordinates
    // negate exactly, so do the separation and both cell edges, and F is odd, so the
    // factor there is this one, bit for bit. Rows past n/2 copy it but for column 0.
    const bool mirrored = n % 2 == 0 && inputN % 2 == 0;
    const int computed = mirrored ? n / 2 + 1 : n;
    // About 0.2 us a Fresnel integral.
    parallel::forEachChunk(std::size_t(n), 1, 250.0 * inputN, [&](std::size_t j0, std::size_t j1) {
        for (int j = int(j0); j < int(j1); ++j) row(j, 0, j < computed ? inputN : 1);
    });
    for (int j = computed; j < n; ++j)
        for (int l = 1; l < inputN; ++l) {
            const std::size_t from = k.index(n - j, inputN - l), to = k.index(j, l);
            k.re[to] = k.re[from];
            k.im[to] = k.im[from];
        }
    return k;
}

bool sameSpacing(int n, double newSize, int inputN, double size) {
    const double dn = newSize / (n - 1), dx = size / (inputN - 1);
    return std::fabs(dn - dx) <= kSpacingTolerance * std::fabs(dx);  // false for NaN and Inf
}

std::vector<Complex> toeplitzKernel(int n, int inputN, double size, double lambda, double z) {
    const double dx = size / (inputN - 1);
    const double lz = lambda * z;
    const double q = edgeScale(lz);
    std::vector<Complex> kernel(std::size_t(n) + inputN - 1);
    for (int t = -(inputN - 1); t <= n - 1; ++t)
        kernel[std::size_t(t + inputN - 1)] = kernelFactor((n / 2 - inputN / 2 - t) * dx, dx, q, lz);
    return kernel;
}

void propagateDirect(const FieldIn& in, double z, double newSize, FieldOut& out) {
    if (sameSpacing(out.n, newSize, in.n, in.params.size))
        propagateDirectToeplitz(in, z, out);
    else
        propagateDirectDense(in, z, newSize, out);
}

}  // namespace rw
