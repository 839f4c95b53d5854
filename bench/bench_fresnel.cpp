// Convolution and direct-integration propagation: the fast algorithms against the
// literal ones (doubled-grid transforms; the quadruple sum), and against the spectral
// propagator at the same N, measured side by side in one run. Prints ratios.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_timing.hpp"
#include "convolution_step.hpp"
#include "direct_integration.hpp"
#include "doubled_grid_convolution.hpp"
#include "fft.hpp"
#include "forvard.hpp"
#include "fresnel_integrals.hpp"

namespace {

using rw::Complex;


// Gaussian test field that owns its samples. in() returns a view into them, so the Field must
// outlive each view taken from it.
struct Field {
    std::vector<Complex> samples;
    rw::GridParams params;
    explicit Field(int n, double size = 0.01) : samples(rw::sampleCount(n)) {
        params.size = size;
        params.lambda = 1e-6;
        params.n = n;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                // The axis lies on sample n / 2, not midway between samples: with n = 256 and size
                // 0.01, column 0 is at x = -0.005 and column 128 at x = 0.
                const double x = (c - n / 2) * size / n, y = (r - n / 2) * size / n;
                // Columns are stored one after another, with x along the columns. The amplitude
                // falls to 1/e at a radius of 0.001.
                samples[std::size_t(c) * n + r] = std::exp(-(x * x + y * y) / (0.001 * 0.001));
            }
    }
    rw::FieldIn in() const { return {samples.data(), params.n, params}; }
};

// Output samples with a view on them. The view holds a raw pointer into this object's vector, so a
// copied Output would still write to the original.
struct Output {
    std::vector<Complex> samples;
    rw::FieldOut view;
    explicit Output(int n) : samples(rw::sampleCount(n)) { view.samples = samples.data(); view.n = n; }
};

// The doubled-grid algorithm on the transform adapter.
void literalConvolution(const rw::FieldIn& in, double d, rw::FieldOut& out) {
    // The reference returns a new vector, so its allocation and the copy below are part of the
    // literal time.
    const std::vector<Complex> result = rw::reference::doubledGridConvolution(in, d, rw::fft::transform2d);
    std::copy(result.begin(), result.end(), out.samples);
}

// The defining quadruple sum of the direct integration.
void literalDirect(const rw::FieldIn& in, double z, double newSize, rw::FieldOut& out) {
    const int bigN = in.n, n = out.n;
    // Here the n samples span the grid from end to end, giving n - 1 intervals, whereas Field
    // places its samples size / n apart.
    const double dn = newSize / (n - 1), dx = in.params.size / (bigN - 1);
    // Scales lengths to the argument of the Fresnel integrals: lambda = 1e-6 and z = 0.5 give q =
    // 1000.
    const double q = std::sqrt(1 / (2 * in.params.lambda * z));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Complex sum = 0;
            for (int k = 0; k < bigN; ++k)
                for (int l = 0; l < bigN; ++l) {
                    // Offset between the centre of input cell k and output point i, each measured
                    // from its own grid's middle sample.
                    const double dX = (k - bigN / 2) * dx - (i - n / 2) * dn;
                    const double dY = (l - bigN / 2) * dx - (j - n / 2) * dn;
                    // The integral over one input cell is the difference of F at its two edges, dX
                    // + dx / 2 and dX - dx / 2, doubled and scaled by q. For 32 samples over
                    // 0.004, dx is about 1.29e-4, so a cell with dX = 0 runs from -0.129 to 0.129.
                    const Complex kx = rw::fresnelF((2 * dX + dx) * q) - rw::fresnelF((2 * dX - dx) * q);
                    const Complex ky = rw::fresnelF((2 * dY + dx) * q) - rw::fresnelF((2 * dY - dx) * q);
                    // The kernel is a product of an x and a y factor, which is what a separable
                    // algorithm can exploit. The y index goes first in at(), for input and output
                    // alike.
                    sum += Complex(0, -0.5) * kx * ky * in.at(l, k);
                }
            out.at(j, i) = sum;
        }
}

}  // namespace

int main() {
    std::printf("Fresnel integrals: ");
    {
        // Writing to a volatile keeps the compiler from removing the loop as unused work.
        volatile double sink = 0;
        const int count = 2000000;
        const double t = rw::bench::medianSeconds(3, [&] {
            for (int k = 0; k < count; ++k) { double s, c; rw::fresnelIntegrals(k * 1e-5, s, c); sink = sink + s + c; }
        });
        std::printf("%.1f ns per evaluation (x from 0 to 20)\n", t / count * 1e9);
    }

    std::printf("\nRWFresnel: separable convolution vs doubled-grid algorithm vs RWForvard (same N)\n");
    std::printf("%6s %12s %12s %12s %10s %12s\n", "N", "fast s", "literal s", "forvard s", "lit/fast", "fast/forvard");
    for (int n : {256, 512, 1024, 2048}) {
        const Field f(n);
        Output a(n), b(n), c(n);
        const int reps = n >= 2048 ? 3 : 5;
        rw::convolutionStep(f.in(), 0.5, a.view);  // plans made outside the timing
        literalConvolution(f.in(), 0.5, b.view);
        rw::forvard(0.5, f.in(), c.view);
        // The calls are timed one routine after another on the same input, each with its own
        // output, so no routine reads another's result.
        const double fast = rw::bench::medianSeconds(reps, [&] { rw::convolutionStep(f.in(), 0.5, a.view); });
        const double lit = rw::bench::medianSeconds(reps, [&] { literalConvolution(f.in(), 0.5, b.view); });
        const double forv = rw::bench::medianSeconds(reps, [&] { rw::forvard(0.5, f.in(), c.view); });
        std::printf("%6d %12.4f %12.4f %12.4f %10.1f %12.2f\n", n, fast, lit, forv, lit / fast, fast / forv);
    }

    std::printf("\nRWForward (n = N) vs RWForvard, same run. Same grid size: equal spacing, Toeplitz kernel,\n"
                "transforms of length L >= 2N - 1; other grid size (1.5x): two dense matrix products.\n"
                "agree = max |transforms - dense products| / max |output| on the same grid.\n");
    std::printf("%6s %10s %10s %10s %10s %10s %12s %10s\n", "N", "toeplitz s", "dense s", "forvard s",
                "toep/forv", "dense/forv", "lit/toeplitz", "agree");
    double literalPerTerm = 0;
    {
        const int small = 32;
        const Field f(small, 0.004);
        Output out(small);
        const double t = rw::bench::medianSeconds(3, [&] { literalDirect(f.in(), 0.5, 0.004, out.view); });
        // The small case has 32^4 = 1048576 terms; its time per term stands in for the sizes too
        // slow to run in full.
        literalPerTerm = t / std::pow(double(small), 4);
        std::printf("%6d   literal sum %.4f s (%.1f ns per term; larger N scaled by N^4)\n", small, t,
                    literalPerTerm * 1e9);
    }
    for (int n : {64, 256, 512, 1024}) {
        const Field f(n, 0.004);
        Output fast(n), dense(n), c(n);
        const int reps = n >= 1024 ? 1 : 3;
        rw::forvard(0.5, f.in(), c.view);
        rw::propagateDirect(f.in(), 0.5, 0.004, fast.view);  // plans made outside the timing
        const double toep = rw::bench::medianSeconds(5, [&] { rw::propagateDirect(f.in(), 0.5, 0.004, fast.view); });
        // 0.006 is 1.5 times the input grid, so the spacings differ and this times the dense
        // products. The result is on another grid and cannot be compared with fast.
        const double dns = rw::bench::medianSeconds(reps, [&] { rw::propagateDirect(f.in(), 0.5, 0.006, dense.view); });
        const double forv = rw::bench::medianSeconds(5, [&] { rw::forvard(0.5, f.in(), c.view); });
        // Only N = 64 is really run; N = 256 is charged 8^4 = 4096 times the measured time for N =
        // 32.
        const double lit = n <= 64 ? rw::bench::medianSeconds(1, [&] { literalDirect(f.in(), 0.5, 0.004, dense.view); })
                                   : literalPerTerm * std::pow(double(n), 4);
        // Refills dense on the input's own grid after the timings above have overwritten it;
        // without this the comparison below would mix grids or algorithms.
        rw::propagateDirectDense(f.in(), 0.5, 0.004, dense.view);
        double worst = 0, top = 0;
        for (std::size_t s = 0; s < fast.samples.size(); ++s) {
            // The largest difference is later divided by the largest output modulus, so agree is
            // relative to the peak and is not inflated by samples near zero.
            worst = std::max(worst, std::abs(fast.samples[s] - dense.samples[s]));
            top = std::max(top, std::abs(dense.samples[s]));
        }
        std::printf("%6d %10.4f %10.4f %10.4f %10.2f %10.1f %11.0f%s %10.1e\n", n, toep, dns, forv, toep / forv,
                    dns / forv, lit / toep, n <= 64 ? " " : "*", worst / top);
    }
    std::printf("* literal time scaled from the time per term\n");
    std::printf("\nPeak extra memory of RWFresnel: one block of 16 padded lines, 16 x L complex samples, L >= 1.5 N\n"
                "(0.4 MB at N = 1024, L = 1536), besides the output; the doubled-grid algorithm holds 16 planes\n"
                "of N x N doubles.\n");
    return 0;
}
