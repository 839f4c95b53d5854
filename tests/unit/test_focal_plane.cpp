// The focal plane by matrix Fourier transform against the Fraunhofer sum written out,
// the exact DFT it becomes on the full window, and the transforms kept between calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "field_fixture.hpp"
#include "focal_plane.hpp"
#include "thread_count.hpp"

namespace {

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;
using rw::test::OwnedRealField;

OwnedField randomField(int n, double size, double lambda, unsigned seed, bool complex = true) {
    OwnedField f(n, size, lambda);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (Complex& s : f.samples) s = {u(gen), complex ? u(gen) : 0.0};
    return f;
}

// dx^2 / (i lambda f) sum F(y, x) exp(-i 2 pi (x u + y v) / (lambda f)), in long double,
// every phase from the coordinates themselves.
std::vector<Complex> literalFocalPlane(const rw::FieldIn& in, double f, double window, int n) {
    using Wide = long double;
    using WideComplex = std::complex<Wide>;
    const int bigN = in.n;
    const Wide dx = Wide(in.params.size) / bigN, du = Wide(window) / n;
    const Wide pi = 3.141592653589793238462643383279502884L;
    const Wide lf = Wide(in.params.lambda) * f;
    std::vector<WideComplex> table(std::size_t(n) * bigN);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < bigN; ++j) {
            const Wide phase = -2 * pi * ((j - bigN / 2) * dx) * ((k - n / 2) * du) / lf;
            table[std::size_t(k) * bigN + j] = WideComplex(std::cos(phase), std::sin(phase));
        }
    auto kernel = [&](int k, int j) { return table[std::size_t(k) * bigN + j]; };
    std::vector<WideComplex> alongY(std::size_t(n) * bigN);
    for (int x = 0; x < bigN; ++x)
        for (int v = 0; v < n; ++v) {
            WideComplex s = 0;
            for (int y = 0; y < bigN; ++y) {
                const Complex sample = in.at(y, x);
                s += kernel(v, y) * WideComplex(sample.real(), sample.imag());
            }
            alongY[std::size_t(x) * n + v] = s;
        }
    const WideComplex pre = WideComplex(0, -1) * dx * dx / lf;
    std::vector<Complex> out(rw::sampleCount(n));
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
            WideComplex s = 0;
            for (int x = 0; x < bigN; ++x) s += kernel(u, x) * alongY[std::size_t(x) * n + v];
            s *= pre;
            out[std::size_t(u) * n + v] = Complex(double(s.real()), double(s.imag()));
        }
    return out;
}

double maxModulus(const std::vector<Complex>& v) {
    double m = 0;
    for (const Complex& s : v) m = std::max(m, std::abs(s));
    return m;
}

std::vector<Complex> focus(const rw::FieldIn& in, double f, double window, int n) {
    OwnedOutput out(n);
    rw::focalPlane(in, f, window, out.view);
    return out.samples;
}

TEST(FocalPlane, MatchesLiteralFraunhoferSum) {
    // Odd and even sizes on both sides (the folds about the centre sample), inputs longer
    // than one depth block of the products (N/2 + 1 > 256), outputs of several panels and
    // of a lone one, real and complex samples, windows wide enough to alias.
    struct Case {
        int bigN, n;
        double size, f, window;
        bool complex;
    } cases[] = {
        {8, 8, 0.01, 1.0, 4e-4, true},     {9, 8, 0.002, 0.1, 1e-4, true},
        {16, 9, 0.004, 0.5, 2e-4, true},    {17, 17, 0.003, 0.2, 5e-4, false},
        {24, 40, 0.005, 0.3, 1e-3, true},   {15, 10, 0.002, 0.05, 1e-4, false},
        {600, 12, 0.01, 1.0, 1e-3, true},   {515, 21, 0.006, 0.4, 8e-4, true},
        {64, 130, 0.004, 0.25, 2e-3, true}, {520, 33, 0.01, 2.0, 2e-3, false},
    };
    for (const Case& c : cases) {
        const OwnedField f = randomField(c.bigN, c.size, 0.6e-6, c.bigN * 131 + c.n, c.complex);
        const std::vector<Complex> expected = literalFocalPlane(f.in(), c.f, c.window, c.n);
        const std::vector<Complex> got = focus(f.in(), c.f, c.window, c.n);
        const double tolerance = 1e-13 * maxModulus(expected);
        for (std::size_t s = 0; s < expected.size(); ++s)
            ASSERT_NEAR(std::abs(got[s] - expected[s]), 0.0, tolerance)
                << "N " << c.bigN << " n " << c.n << " sample " << s;
    }
}

TEST(FocalPlane, FullWindowIsTheUnitaryDft) {
    // window = lambda f / dx on n = N samples: alpha = 2 pi / N, the centred DFT. The power
    // on the grids' cells is kept, and a plane wave tilted by whole cycles across the grid
    // lands on one sample, of amplitude N^2 dx^2 / (lambda f) with the phase of 1/i.
    const int bigN = 64;
    const double size = 0.004, lambda = 0.5e-6, f = 0.2;
    const double dx = size / bigN, window = lambda * f / dx, du = window / bigN;
    const OwnedField field = randomField(bigN, size, lambda, 7);
    const std::vector<Complex> g = focus(field.in(), f, window, bigN);
    double before = 0, after = 0;
    for (const Complex& s : field.samples) before += std::norm(s) * dx * dx;
    for (const Complex& s : g) after += std::norm(s) * du * du;
    EXPECT_NEAR(after / before, 1.0, 1e-13);

    OwnedField wave(bigN, size, lambda);
    const int cycles = 5;  // exp(-i 2 pi cycles x / size): the sample at u = -cycles du
    for (int col = 0; col < bigN; ++col)
        for (int row = 0; row < bigN; ++row)
            wave.at(row, col) = std::polar(1.0, -2 * M_PI * cycles * (col - bigN / 2) / double(bigN));
    const std::vector<Complex> spot = focus(wave.in(), f, window, bigN);
    const double peak = bigN * bigN * dx * dx / (lambda * f);
    for (int u = 0; u < bigN; ++u)
        for (int v = 0; v < bigN; ++v) {
            const Complex expected = u == bigN / 2 - cycles && v == bigN / 2 ? Complex(0, -peak) : Complex(0, 0);
            ASSERT_NEAR(std::abs(spot[std::size_t(u) * bigN + v] - expected), 0.0, 1e-12 * peak)
                << "u " << u << " v " << v;
        }
}

TEST(FocalPlane, RealSamplesGiveTheBitsOfTheSameComplexField) {
    const OwnedField complexField = randomField(130, 0.01, 1e-6, 3, false);
    const OwnedRealField realField(complexField);
    const std::vector<Complex> a = focus(complexField.in(), 0.5, 2e-3, 40);
    const std::vector<Complex> b = focus(realField.in(), 0.5, 2e-3, 40);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex)));
}

TEST(FocalPlane, SameBitsAtEveryThreadCount) {
    const OwnedField f = randomField(512, 0.01, 1e-6, 11);
    const OwnedRealField r(randomField(512, 0.01, 1e-6, 12, false));
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        rw::releaseFocalTransforms();  // the transform itself is computed on threads too
        std::vector<Complex> out = focus(f.in(), 0.3, 3e-3, 96);
        const std::vector<Complex> fromReal = focus(r.in(), 0.3, 3e-3, 96);
        out.insert(out.end(), fromReal.begin(), fromReal.end());
        return out;
    });
}

TEST(FocalPlane, KeepsTransformsWithinTheirBoundsAndGivesTheSameBits) {
    rw::releaseFocalTransforms();
    ASSERT_EQ(rw::focalTransformsKept(), 0u);
    const OwnedField f = randomField(128, 0.01, 1e-6, 5);
    const std::vector<Complex> first = focus(f.in(), 0.3, 2e-3, 32);
    ASSERT_EQ(rw::focalTransformsKept(), 1u);
    const std::size_t oneTransform = rw::focalTransformBytesKept();
    EXPECT_GT(oneTransform, 0u);
    const std::vector<Complex> again = focus(f.in(), 0.3, 2e-3, 32);
    EXPECT_EQ(rw::focalTransformsKept(), 1u);  // taken, not computed and kept again
    EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(Complex)));

    // Other geometries push the oldest out once the count is reached.
    for (std::size_t k = 1; k <= rw::kFocalTransformsKept + 2; ++k) focus(f.in(), 0.3 + 0.01 * k, 2e-3, 32);
    EXPECT_EQ(rw::focalTransformsKept(), rw::kFocalTransformsKept);
    EXPECT_EQ(rw::focalTransformBytesKept(), rw::kFocalTransformsKept * oneTransform);
    const std::vector<Complex> recomputed = focus(f.in(), 0.3, 2e-3, 32);
    EXPECT_EQ(0, std::memcmp(first.data(), recomputed.data(), first.size() * sizeof(Complex)));

    // A transform larger than the bound is computed and used but not kept; one a little
    // smaller is (panels of 8 rows, blocks of 256: about 72 and 54 MB).
    rw::releaseFocalTransforms();
    EXPECT_TRUE(rw::focalTransform(2048, 8192, 1e-6) != nullptr);
    EXPECT_EQ(rw::focalTransformsKept(), 0u);
    rw::focalTransform(1536, 8192, 1e-6);
    EXPECT_EQ(rw::focalTransformsKept(), 1u);
    EXPECT_LE(rw::focalTransformBytesKept(), rw::kFocalTransformBytes);
    rw::releaseFocalTransforms();
    EXPECT_EQ(rw::focalTransformBytesKept(), 0u);
}

}  // namespace
