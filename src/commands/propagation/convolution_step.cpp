/*
 * Propagates a field over a distance d by convolving it with a Fresnel kernel that separates into
 * a column and a row factor. convolutionStep builds one kernel, transforms it twice with different
 * constants, then filters the columns into out and the rows of that result back into out. Both
 * passes are zero-padded and share one work array, so the column result must be copied out before
 * the array is laid out again for the rows.
 */
#include "convolution_step.hpp"

#include <cmath>

#include "fft.hpp"
#include "fresnel_integrals.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185308;

}  // namespace

// Needs n > 1 and lambda * d > 0, as dx divides by n - 1 and s takes a real square root.
std::vector<Complex> convolutionKernel(int n, double size, double lambda, double d) {
    const int half = n / 2;
    const double dx = size / (n - 1);
    const double s = 2 * dx * std::sqrt(1 / (2 * lambda * d));
    std::vector<Complex> edge(2 * half + 1);  // F(a s), a = -half .. half
    for (int a = -half; a <= half; ++a) edge[a + half] = fresnelF(a * s);
    // The difference of F over the cell from edge a to edge a + 1, zero outside the grid. The
    // limit keeps the index in range: a = half - 1 reads entry 2 half, the last one.
    auto k1 = [&](int a) { return a < -half || a > half - 1 ? Complex(0) : edge[a + 1 + half] - edge[a + half]; };
    std::vector<Complex> kernel(2 * half + 1);
    // The mean of two neighbouring cells. At t = -half and t = half one of the two is zero, so the
    // ends get half weight.
    for (int t = -half; t <= half; ++t) kernel[t + half] = 0.5 * (k1(t) + k1(t - 1));
    return kernel;
}

void convolutionStep(const FieldIn& in, double d, FieldOut& out) {
    const int n = in.n, half = n / 2;
    // The full convolution runs from -half to n - 1 + half, so n + half entries are enough for the
    // negative positions to wrap to n or above, clear of the samples kept. For n = 4 that is 6
    // entries, and -2 wraps to 4.
    const int length = fft::fastLength(n + half);
    const std::vector<Complex> kernel = convolutionKernel(n, in.params.size, in.params.lambda, d);
    const double p = kTwoPi / in.params.lambda * d;
    // The 1/L of the unscaled inverse transforms, and once the constant -i/2 exp(ip).
    const std::vector<Complex> alongColumns = fft::kernelSpectrum(kernel, -half, length, 1.0 / length);
    const std::vector<Complex> alongRows =
        fft::kernelSpectrum(kernel, -half, length, Complex(0, -0.5) * std::polar(1.0, p) / double(length));

    // Along y: each column padded to L.
    std::vector<Complex> work(std::size_t(length) * n);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) work[std::size_t(c) * length + r] = in.at(r, c);
    fft::transformColumns(work.data(), length, n, length, -1, 1.0);
    for (int c = 0; c < n; ++c)
        for (int k = 0; k < length; ++k) work[std::size_t(c) * length + k] *= alongColumns[k];
    fft::transformColumns(work.data(), length, n, length, +1, 1.0);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) out.at(r, c) = work[std::size_t(c) * length + r];

    // Along x: each row padded to L, the array now N rows by L columns.
    std::fill(work.begin() + sampleCount(n), work.end(), Complex(0));
    std::copy(out.samples, out.samples + sampleCount(n), work.begin());
    fft::transformRows(work.data(), length, n, n, -1, 1.0);
    for (int k = 0; k < length; ++k)
        for (int r = 0; r < n; ++r) work[std::size_t(k) * n + r] *= alongRows[k];
    fft::transformRows(work.data(), length, n, n, +1, 1.0);
    std::copy(work.begin(), work.begin() + sampleCount(n), out.samples);
}

}  // namespace rw
