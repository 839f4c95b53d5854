#include "convolution_step.hpp"

#include <cmath>

#include "fft.hpp"
#include "fresnel_integrals.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185308;

}  // namespace

std::vector<Complex> convolutionKernel(int n, double size, double lambda, double d) {
    const int half = n / 2;
    const double dx = size / (n - 1);
    const double s = 2 * dx * std::sqrt(1 / (2 * lambda * d));
    std::vector<Complex> edge(2 * half + 1);  // F(a s), a = -half .. half
    for (int a = -half; a <= half; ++a) edge[a + half] = fresnelF(a * s);
    auto k1 = [&](int a) { return a < -half || a > half - 1 ? Complex(0) : edge[a + 1 + half] - edge[a + half]; };
    std::vector<Complex> kernel(2 * half + 1);
    for (int t = -half; t <= half; ++t) kernel[t + half] = 0.5 * (k1(t) + k1(t - 1));
    return kernel;
}

void convolutionStep(const FieldIn& in, double d, FieldOut& out) {
    const int n = in.n, half = n / 2;
    const int length = fft::fastLength(n + half);
    const std::vector<Complex> kernel = convolutionKernel(n, in.params.size, in.params.lambda, d);
    const double p = kTwoPi / in.params.lambda * d;
    // The 1/L of the unscaled inverse transforms, and once the constant -i/2 exp(ip).
    const std::vector<Complex> alongColumns = fft::kernelSpectrum(kernel, -half, length, 1.0 / length);
    const std::vector<Complex> alongRows =
        fft::kernelSpectrum(kernel, -half, length, Complex(0, -0.5) * std::polar(1.0, p) / double(length));

    // Along y, then along x in place: each line padded to L in the transform adapter.
    fft::convolveColumns(in, n, n, out.samples, n, n, n, alongColumns);
    fft::convolveRows(out.samples, n, n, out.samples, n, n, n, alongRows);
}

}  // namespace rw
