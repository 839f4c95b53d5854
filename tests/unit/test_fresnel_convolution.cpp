// Convolution propagation against the doubled-grid transform algorithm written out
// literally (with a plain discrete Fourier transform) and against the closed-form sum.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "convolution_step.hpp"
#include "doubled_grid_convolution.hpp"
#include "field_fixture.hpp"
#include "fresnel_integrals.hpp"

namespace {

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

// In-place 2D DFT of an M x M column-major grid: exp(sign 2 pi i (r kr + c kc) / M),
// then division by `scaling` unless it is 1. Row-column, with a table of roots.
void plainDft2d(Complex* a, int m, int sign, double scaling) {
    std::vector<Complex> root(m), line(m);
    for (int k = 0; k < m; ++k) root[k] = std::polar(1.0, sign * 2 * M_PI * k / m);
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < m; ++j) {
            auto at = [&](int i) -> Complex& { return pass == 0 ? a[std::size_t(j) * m + i] : a[std::size_t(i) * m + j]; };
            for (int k = 0; k < m; ++k) {
                Complex sum = 0;
                for (int i = 0; i < m; ++i) sum += at(i) * root[(std::size_t(i) * k) % m];
                line[k] = sum;
            }
            for (int k = 0; k < m; ++k) at(k) = line[k];
        }
    if (scaling != 1.0)
        for (std::size_t k = 0; k < std::size_t(m) * m; ++k) a[k] /= scaling;
}

// The closed form, any N: a plain quadruple sum over the 1D kernel.
std::vector<Complex> closedFormSum(const rw::FieldIn& in, double d) {
    const int n = in.n, half = n / 2;
    const double dx = in.params.size / (n - 1), lambda = in.params.lambda;
    const double s = 2 * dx * std::sqrt(1 / (2 * lambda * d));
    auto k1 = [&](int a) {
        return a < -half || a > half - 1 ? Complex(0) : rw::fresnelF((a + 1) * s) - rw::fresnelF(a * s);
    };
    auto kx = [&](int t) { return 0.5 * (k1(t) + k1(t - 1)); };
    const Complex pre = Complex(0, -0.5) * std::polar(1.0, 6.283185308 / lambda * d);
    std::vector<Complex> out(rw::sampleCount(n));
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            Complex sum = 0;
            for (int c2 = 0; c2 < n; ++c2)
                for (int r2 = 0; r2 < n; ++r2) sum += in.at(r2, c2) * kx(c - c2) * kx(r - r2);
            out[std::size_t(c) * n + r] = pre * sum;
        }
    return out;
}

OwnedField randomField(int n, double size, unsigned seed) {
    OwnedField f(n, size, 1e-6);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (Complex& v : f.samples) v = {u(gen), u(gen)};
    return f;
}

void expectClose(const std::vector<Complex>& got, const std::vector<Complex>& expected, const char* what) {
    double peak = 0;
    for (const Complex& v : expected) peak = std::max(peak, std::abs(v));
    ASSERT_GT(peak, 0);
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_LE(std::abs(got[k] - expected[k]), 1e-12 * peak) << what << " sample " << k;
}

struct Case {
    int n;
    double size, z;
};

TEST(ConvolutionStep, MatchesDoubledGridAlgorithmOnEvenGrids) {
    for (const Case& c : {Case{8, 0.002, 0.5}, Case{16, 0.004, 0.3}, Case{64, 0.005, 2.0}, Case{64, 0.02, 0.01}}) {
        const OwnedField f = randomField(c.n, c.size, c.n);
        OwnedOutput out(f.in());
        rw::convolutionStep(f.in(), c.z, out.view);
        expectClose(out.samples, rw::reference::doubledGridConvolution(f.in(), c.z, plainDft2d), "doubled grid");
    }
}

TEST(ConvolutionStep, MatchesClosedFormOnOddAndEvenGrids) {
    for (const Case& c : {Case{8, 0.002, 0.5}, Case{9, 0.002, 0.5}, Case{16, 0.004, 0.05},
                          Case{17, 0.004, 1.0}, Case{33, 0.01, 3.0}}) {
        const OwnedField f = randomField(c.n, c.size, 100 + c.n);
        OwnedOutput out(f.in());
        rw::convolutionStep(f.in(), c.z, out.view);
        expectClose(out.samples, closedFormSum(f.in(), c.z), "closed form");
    }
}

TEST(ConvolutionStep, PointSourceReachesHalfTheGrid) {
    // A sample in the corner lights rows and columns 0 .. N/2 only; odd N included, and
    // the last row and column of an odd grid are not left out.
    for (int n : {8, 9, 16}) {
        OwnedField f(n, 0.002, 1e-6, 0.0);
        f.at(0, 0) = 1;
        OwnedOutput out(f.in());
        rw::convolutionStep(f.in(), 0.4, out.view);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const bool lit = r <= n / 2 && c <= n / 2;
                if (lit) EXPECT_GT(std::abs(out.at(r, c)), 1e-6) << n << ": " << r << "," << c;
                else EXPECT_LT(std::abs(out.at(r, c)), 1e-15) << n << ": " << r << "," << c;
            }
        OwnedField g(n, 0.002, 1e-6, 0.0);
        g.at(n - 1, n - 1) = 1;
        OwnedOutput last(g.in());
        rw::convolutionStep(g.in(), 0.4, last.view);
        EXPECT_LT(std::abs(last.at(n - 1, n - 1) - out.at(0, 0)), 1e-15) << n;  // mirror image
    }
}

}  // namespace
