// Direct-integration propagation against the literal quadruple sum, and the matrix
// product it is built on against the schoolbook product.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "complex_product.hpp"
#include "direct_integration.hpp"
#include "field_fixture.hpp"
#include "fresnel_integrals.hpp"

namespace {

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

constexpr double kEps = std::numeric_limits<double>::epsilon();

// The defining sum, written plainly: for every output sample (columns outer, rows
// inner) every input sample (columns outer, rows inner). The four Fresnel integrals of a
// term are tabulated per (output, input) index pair beforehand: the same arguments, so
// the same values as evaluating them in the innermost loop, in a fraction of the time.
void literalForward(const rw::FieldIn& in, double z, double newSize, int n, std::vector<Complex>& out) {
    const int bigN = in.n;
    const double dn = newSize / (n - 1), dx = in.params.size / (bigN - 1);
    const double q = std::sqrt(1 / (2 * in.params.lambda * z));
    std::vector<Complex> factor(std::size_t(n) * bigN);  // (output i, input k) at i * N + k
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < bigN; ++k) {
            const double dX = (k - bigN / 2) * dx - (i - n / 2) * dn;
            factor[std::size_t(i) * bigN + k] = rw::fresnelF((2 * dX + dx) * q) - rw::fresnelF((2 * dX - dx) * q);
        }
    out.assign(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Complex sum = 0;
            for (int k = 0; k < bigN; ++k)
                for (int l = 0; l < bigN; ++l) {
                    const Complex kx = factor[std::size_t(i) * bigN + k];
                    const Complex ky = factor[std::size_t(j) * bigN + l];
                    sum += Complex(0, -0.5) * kx * ky * in.at(l, k);
                }
            out[std::size_t(i) * n + j] = sum;
        }
}

OwnedField randomField(int n, double size, double lambda, unsigned seed) {
    OwnedField f(n, size, lambda);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (Complex& s : f.samples) s = {u(gen), u(gen)};
    return f;
}

double maxModulus(const std::vector<Complex>& v) {
    double m = 0;
    for (const Complex& s : v) m = std::max(m, std::abs(s));
    return m;
}

TEST(DirectIntegration, MatchesLiteralSum) {
    // fast: the output spacing equals the input spacing (Toeplitz kernel, transforms);
    // otherwise the dense products. Odd and even sizes, n = N and n != N on both paths,
    // short distances where a cell spans a few Fresnel zones.
    struct Case {
        int bigN, n;
        double size, newSize, z;
        bool fast;
    } cases[] = {
        {8, 8, 0.01, 0.01, 1.0, true},
        {9, 9, 0.002, 0.002, 0.3, true},
        {16, 16, 0.005, 0.005, 0.2, true},
        {17, 17, 0.003, 0.003, 2.0, true},
        {64, 64, 0.01, 0.01, 0.01, true},
        {64, 64, 0.004, 0.004, 1.5, true},
        {16, 24, 0.003, 0.003 * 23 / 15, 0.4, true},
        {24, 16, 0.003, 0.003 / 23 * 15, 0.05, true},
        {17, 40, 0.002, 0.002 / 16 * 39, 0.02, true},
        {64, 64, 0.01, 0.01 * (1 + 3 * kEps), 0.01, true},  // at the edge of "equal"
        {64, 64, 0.01, 0.01 * (1 + 1e-14), 0.01, false},
        {16, 9, 0.004, 0.006, 0.5, false},
        {9, 16, 0.002, 0.01, 3.0, false},
        {16, 16, 0.005, 0.002, 0.2, false},
        {64, 9, 0.01, 0.03, 10.0, false},
        {63, 10, 0.003, 0.003, 0.05, false},
        {17, 31, 0.002, 0.05, 40.0, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(rw::sameSpacing(c.n, c.newSize, c.bigN, c.size), c.fast) << "N " << c.bigN << " n " << c.n;
        const OwnedField f = randomField(c.bigN, c.size, 1e-6, c.bigN * 100 + c.n);
        OwnedOutput out(c.n);
        rw::propagateDirect(f.in(), c.z, c.newSize, out.view);
        std::vector<Complex> expected;
        literalForward(f.in(), c.z, c.newSize, c.n, expected);
        const double tolerance = 1e-12 * maxModulus(expected);
        for (std::size_t s = 0; s < expected.size(); ++s)
            ASSERT_NEAR(std::abs(out.samples[s] - expected[s]), 0.0, tolerance)
                << "N " << c.bigN << " n " << c.n << " sample " << s;
    }
}

TEST(DirectIntegration, SpacingsCountAsEqualOnlyWithinRounding) {
    EXPECT_TRUE(rw::sameSpacing(1024, 0.01, 1024, 0.01));
    EXPECT_TRUE(rw::sameSpacing(2048, 0.01 / 1023 * 2047, 1024, 0.01));
    EXPECT_TRUE(rw::sameSpacing(8, -0.002, 8, -0.002));
    EXPECT_TRUE(rw::sameSpacing(8, 0.0, 8, 0.0));  // every separation 0 either way
    EXPECT_TRUE(rw::sameSpacing(1024, 0.01 * (1 + 3 * kEps), 1024, 0.01));
    EXPECT_FALSE(rw::sameSpacing(1024, 0.01 * (1 + 8 * kEps), 1024, 0.01));
    EXPECT_FALSE(rw::sameSpacing(1024, 0.01 * (1 + 1e-14), 1024, 0.01));
    EXPECT_FALSE(rw::sameSpacing(8, 0.002, 8, -0.002));
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    EXPECT_FALSE(rw::sameSpacing(8, inf, 8, inf));
    EXPECT_FALSE(rw::sameSpacing(8, nan, 8, nan));
    EXPECT_FALSE(rw::sameSpacing(8, 0.01, 8, nan));
}

TEST(DirectIntegration, ZeroDistanceSamplesTheInputCells) {
    // Same grid: the input itself. A grid of half the spacing: each output point takes
    // the cell it lies in, the mean of two cells on an edge, and nothing outside.
    const OwnedField f = randomField(8, 0.007, 1e-6, 3);  // dx = 0.001
    OwnedOutput same(8);
    rw::propagateDirect(f.in(), 0.0, 0.007, same.view);
    for (std::size_t s = 0; s < f.samples.size(); ++s)
        EXPECT_NEAR(std::abs(same.samples[s] - f.samples[s]), 0.0, 1e-15);

    OwnedOutput fine(15);  // dn = 0.0005: points on every cell centre and edge
    rw::propagateDirect(f.in(), -0.0, 0.007, fine.view);
    auto lineValue = [](int j) {  // input index weights along one axis for output index j
        std::vector<std::pair<int, double>> w;
        const int twice = j - 7 + 8;  // position in half cells from input index 0: (j-7)/2 + 4
        if (twice % 2 == 0) w.push_back({twice / 2, 1.0});
        else { w.push_back({twice / 2, 0.5}); w.push_back({twice / 2 + 1, 0.5}); }
        return w;
    };
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            Complex expected = 0;
            for (auto [k, wk] : lineValue(i))
                for (auto [l, wl] : lineValue(j))
                    if (k >= 0 && k < 8 && l >= 0 && l < 8) expected += wk * wl * f.samples[k * 8 + l];
            EXPECT_NEAR(std::abs(fine.at(j, i) - expected), 0.0, 1e-15) << i << "," << j;
        }
}

TEST(DirectIntegration, BackwardsIsTheConjugateKernel) {
    // Fout(-z, Fin) = conj(Fout(z, conj(Fin))), exactly: the kernel for -z is the
    // conjugate one. On another spacing (dense products) bit for bit; on the same
    // spacing (transforms, whose rounding differs between a line and its conjugate) to
    // rounding.
    const OwnedField f = randomField(12, 0.003, 1e-6, 5);
    OwnedField conjugated = f;
    for (Complex& s : conjugated.samples) s = std::conj(s);
    struct Case { double newSize, tolerance; } cases[] = {{0.004, 0.0}, {0.003 / 11 * 9, 1e-14}};
    for (const Case& c : cases) {
        OwnedOutput backwards(10), forwards(10);
        rw::propagateDirect(f.in(), -0.4, c.newSize, backwards.view);
        rw::propagateDirect(conjugated.in(), 0.4, c.newSize, forwards.view);
        for (std::size_t s = 0; s < backwards.samples.size(); ++s)
            EXPECT_LE(std::abs(backwards.samples[s] - std::conj(forwards.samples[s])), c.tolerance) << c.newSize;
    }
}

TEST(DirectIntegration, KernelIsEveryCellsFactorBitForBit) {
    // Each factor F(e+) - F(e-) evaluated on its own, as the literal sum does: the kernel
    // takes F from the neighbouring cell where an edge is shared and copies mirrored
    // factors, and must still equal this in every bit. Even and odd sizes, both signs
    // of z and z = 0.
    struct Case { int n, bigN; double newSize, size, z; } cases[] = {
        {16, 64, 0.0007, 0.004, 0.7}, {16, 64, 0.0007, 0.004, -0.7}, {15, 64, 0.003, 0.004, 0.2},
        {16, 63, 0.003, 0.004, 0.2}, {10, 12, 0.006, 0.004, 0.0}, {33, 20, 0.01, 0.003, 5.0}};
    for (const Case& c : cases) {
        const double lambda = 1e-6, lz = lambda * c.z;
        const double dn = c.newSize / (c.n - 1), dx = c.size / (c.bigN - 1);
        const double q = std::sqrt(1 / (2 * std::fabs(lz)));
        auto F = [&](double edge) {
            if (lz != 0) return rw::fresnelF(edge * q);
            const double half = edge > 0 ? 0.5 : edge < 0 ? -0.5 : 0.0;
            return Complex(half, half);
        };
        const rw::SplitMatrix k = rw::directKernel(c.n, c.newSize, c.bigN, c.size, lambda, c.z);
        for (int j = 0; j < c.n; ++j)
            for (int l = 0; l < c.bigN; ++l) {
                const double d = (l - c.bigN / 2) * dx - (j - c.n / 2) * dn;
                Complex expected = F(2 * d + dx) - F(2 * d - dx);
                if (lz < 0) expected = std::conj(expected);
                const std::size_t at = k.index(j, l);
                ASSERT_EQ(std::memcmp(&k.re[at], &reinterpret_cast<const double*>(&expected)[0], sizeof(double)), 0)
                    << "n " << c.n << " N " << c.bigN << " z " << c.z << " j " << j << " l " << l;
                ASSERT_EQ(std::memcmp(&k.im[at], &reinterpret_cast<const double*>(&expected)[1], sizeof(double)), 0)
                    << "n " << c.n << " N " << c.bigN << " z " << c.z << " j " << j << " l " << l;
            }
    }
}

TEST(ComplexProduct, MatchesSchoolbookProductOnRaggedShapes) {
    // The three forms of the right-hand factor (split planes, a field's samples complex
    // or real, the transpose of split planes) on shapes that leave partial tiles and
    // panels, several depth blocks, and several groups of panels (64 x 600).
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    struct Shape { int m, k, p; } shapes[] = {{1, 1, 1}, {9, 5, 3}, {8, 300, 4}, {17, 513, 11}, {64, 64, 64}, {64, 600, 5}};
    enum Form { Split, Samples, RealSamples, Transposed };
    for (const Shape& s : shapes)
        for (Form form : {Split, Samples, RealSamples, Transposed}) {
            rw::SplitMatrix a(s.m, s.k), b(s.k, s.p), bt(s.p, s.k), c(s.m, s.p);
            for (auto* v : {&a.re, &a.im, &b.re, &b.im}) for (double& x : *v) x = u(gen);
            if (form == RealSamples) b.im.assign(b.im.size(), 0.0);
            std::vector<Complex> samples(b.re.size());
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = {b.re[i], b.im[i]};
            for (int r = 0; r < s.k; ++r)
                for (int col = 0; col < s.p; ++col) {
                    bt.re[bt.index(col, r)] = b.re[b.index(r, col)];
                    bt.im[bt.index(col, r)] = b.im[b.index(r, col)];
                }
            c.re.assign(c.re.size(), 99.0);  // the product overwrites what c held
            switch (form) {
                case Split: rw::multiply(a, b, c); break;
                case Samples: rw::multiply(a, rw::SampleSource(samples.data()), c); break;
                case RealSamples: rw::multiply(a, rw::SampleSource::ofReal(b.re.data()), c); break;
                case Transposed: rw::multiplyTransposed(a, bt, c); break;
            }
            for (int i = 0; i < s.m; ++i)
                for (int j = 0; j < s.p; ++j) {
                    Complex sum = 0;
                    for (int p = 0; p < s.k; ++p)
                        sum += Complex(a.re[a.index(i, p)], a.im[a.index(i, p)]) *
                               Complex(b.re[b.index(p, j)], b.im[b.index(p, j)]);
                    ASSERT_NEAR(c.re[c.index(i, j)], sum.real(), 1e-12) << s.m << "x" << s.k << "x" << s.p << " form " << form;
                    ASSERT_NEAR(c.im[c.index(i, j)], sum.imag(), 1e-12) << s.m << "x" << s.k << "x" << s.p << " form " << form;
                }
        }
}

}  // namespace
