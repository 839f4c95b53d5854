// Direct-integration propagation against the literal quadruple sum, and the matrix
// product it is built on against the schoolbook product.
#include <algorithm>
#include <cmath>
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

// The defining sum, written plainly: for every output sample (columns outer, rows
// inner) every input sample (columns outer, rows inner), four Fresnel integrals per term.
void literalForward(const rw::FieldIn& in, double z, double newSize, int n, std::vector<Complex>& out) {
    const int bigN = in.n;
    const double dn = newSize / (n - 1), dx = in.params.size / (bigN - 1);
    const double q = std::sqrt(1 / (2 * in.params.lambda * z));
    out.assign(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Complex sum = 0;
            for (int k = 0; k < bigN; ++k)
                for (int l = 0; l < bigN; ++l) {
                    const double dX = (k - bigN / 2) * dx - (i - n / 2) * dn;
                    const double dY = (l - bigN / 2) * dx - (j - n / 2) * dn;
                    const Complex kx = rw::fresnelF((2 * dX + dx) * q) - rw::fresnelF((2 * dX - dx) * q);
                    const Complex ky = rw::fresnelF((2 * dY + dx) * q) - rw::fresnelF((2 * dY - dx) * q);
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
    struct Case {
        int bigN, n;
        double size, newSize, z;
    } cases[] = {
        {8, 8, 0.01, 0.01, 1.0},     {16, 9, 0.004, 0.006, 0.5},  {9, 16, 0.002, 0.01, 3.0},
        {16, 16, 0.005, 0.002, 0.2}, {64, 9, 0.01, 0.03, 10.0},   {63, 10, 0.003, 0.003, 0.05},
        {17, 31, 0.002, 0.05, 40.0},
    };
    for (const Case& c : cases) {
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
    // conjugate one.
    const OwnedField f = randomField(12, 0.003, 1e-6, 5);
    OwnedField conjugated = f;
    for (Complex& s : conjugated.samples) s = std::conj(s);
    OwnedOutput backwards(10), forwards(10);
    rw::propagateDirect(f.in(), -0.4, 0.004, backwards.view);
    rw::propagateDirect(conjugated.in(), 0.4, 0.004, forwards.view);
    for (std::size_t s = 0; s < backwards.samples.size(); ++s)
        EXPECT_EQ(backwards.samples[s], std::conj(forwards.samples[s]));
}

TEST(ComplexProduct, MatchesSchoolbookProductOnRaggedShapes) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    struct Shape { int m, k, p; } shapes[] = {{1, 1, 1}, {9, 5, 3}, {8, 300, 4}, {17, 513, 11}, {64, 64, 64}};
    for (const Shape& s : shapes) {
        rw::SplitMatrix a(s.m, s.k), b(s.k, s.p), c(s.m, s.p);
        for (auto* v : {&a.re, &a.im, &b.re, &b.im}) for (double& x : *v) x = u(gen);
        c.re.assign(c.re.size(), 99.0);  // the product overwrites what c held
        rw::multiply(a, b, c);
        for (int i = 0; i < s.m; ++i)
            for (int j = 0; j < s.p; ++j) {
                Complex sum = 0;
                for (int p = 0; p < s.k; ++p)
                    sum += Complex(a.re[a.index(i, p)], a.im[a.index(i, p)]) *
                           Complex(b.re[b.index(p, j)], b.im[b.index(p, j)]);
                EXPECT_NEAR(c.re[c.index(i, j)], sum.real(), 1e-12);
                EXPECT_NEAR(c.im[c.index(i, j)], sum.imag(), 1e-12);
            }
    }
}

}  // namespace
