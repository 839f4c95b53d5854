// Noll's Zernike terms: the index table against Noll's paper, orthonormality over the
// disc by quadrature, the closed forms of the low terms, the series against RWZernike's
// terms, and the fit: exact round trips whatever the sampling, its refusals, threads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/elements/zernike.hpp"
#include "commands/elements/zernike_series.hpp"
#include "commands/readout/zernike_fit.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "noll_zernike.hpp"
#include "thread_count.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

constexpr double kPi = 3.141592653589793;

TEST(NollOrders, FollowNollsTable) {
    // Noll (1976), Table 1, written with RWZernike's m: sin for m > 0, cos for m < 0.
    const int expected[][2] = {{0, 0},  {1, -1}, {1, 1},  {2, 0},  {2, 2},  {2, -2}, {3, 1},
                               {3, -1}, {3, 3},  {3, -3}, {4, 0},  {4, -2}, {4, 2},  {4, -4},
                               {4, 4},  {5, -1}, {5, 1},  {5, -3}, {5, 3},  {5, -5}, {5, 5},
                               {6, 0},  {6, 2},  {6, -2}, {6, 4},  {6, -4}, {6, 6},  {6, -6}};
    for (int j = 1; j <= 28; ++j) {
        const rw::ZernikeOrders o = rw::nollOrders(j);
        EXPECT_EQ(o.n, expected[j - 1][0]) << "j = " << j;
        EXPECT_EQ(o.m, expected[j - 1][1]) << "j = " << j;
    }
    // The last term of each order n has j = (n + 1)(n + 2) / 2 and |m| = n.
    for (int n = 0; n <= 44; ++n) {
        const rw::ZernikeOrders o = rw::nollOrders((n + 1) * (n + 2) / 2);
        EXPECT_EQ(o.n, n);
        EXPECT_EQ(std::abs(o.m), n);
    }
}

// Gauss-Legendre nodes and weights on [0, 1], by Newton's method on P_count.
void gaussLegendre(int count, std::vector<double>& nodes, std::vector<double>& weights) {
    for (int i = 0; i < count; ++i) {
        double x = std::cos(kPi * (i + 0.75) / (count + 0.5)), derivative = 0;
        for (int step = 0; step < 100; ++step) {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= count; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = count * (x * p1 - p0) / (x * x - 1);
            const double dx = p1 / derivative;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        nodes.push_back(0.5 * (1 - x));
        weights.push_back(1.0 / ((1 - x * x) * derivative * derivative));
    }
}

TEST(NollBasis, IsOrthonormalOverTheDisc) {
    // (1/pi) * integral over the unit disc of Z_a Z_b, with u = rho^2 by Gauss-Legendre
    // (exact for the polynomials in u of the products) and theta by a uniform rule.
    const int terms = 91;  // orders up to 12
    std::vector<double> u, w;
    gaussLegendre(24, u, w);
    const int angles = 40;
    rw::NollBasis basis(terms);
    std::vector<double> gram(terms * terms, 0.0), z(terms);
    for (std::size_t i = 0; i < u.size(); ++i)
        for (int t = 0; t < angles; ++t) {
            const double rho = std::sqrt(u[i]), theta = 2 * kPi * (t + 0.5) / angles;
            basis.evaluate(rho * std::cos(theta), rho * std::sin(theta), z.data());
            // dA = rho drho dtheta = du dtheta / 2, over the disc's area pi.
            const double weight = w[i] / angles;
            for (int a = 0; a < terms; ++a)
                for (int b = 0; b < terms; ++b) gram[a * terms + b] += weight * z[a] * z[b];
        }
    for (int a = 0; a < terms; ++a)
        for (int b = 0; b < terms; ++b)
            EXPECT_NEAR(gram[a * terms + b], a == b ? 1.0 : 0.0, 1e-12) << "j = " << a + 1 << ", " << b + 1;
}

TEST(NollBasis, LowTermsAreNollsClosedForms) {
    rw::NollBasis basis(13);
    std::vector<double> z(13);
    for (double u : {0.0, 0.3, -0.45, 0.7071})
        for (double v : {0.0, 0.2, -0.6}) {
            basis.evaluate(u, v, z.data());
            const double r = std::hypot(u, v), t = std::atan2(v, u), r2 = r * r;
            const double expected[] = {1,
                                       2 * r * std::cos(t),
                                       2 * r * std::sin(t),
                                       std::sqrt(3.0) * (2 * r2 - 1),
                                       std::sqrt(6.0) * r2 * std::sin(2 * t),
                                       std::sqrt(6.0) * r2 * std::cos(2 * t),
                                       std::sqrt(8.0) * (3 * r2 - 2) * r * std::sin(t),
                                       std::sqrt(8.0) * (3 * r2 - 2) * r * std::cos(t),
                                       std::sqrt(8.0) * r2 * r * std::sin(3 * t),
                                       std::sqrt(8.0) * r2 * r * std::cos(3 * t),
                                       std::sqrt(5.0) * (6 * r2 * r2 - 6 * r2 + 1),
                                       std::sqrt(10.0) * (4 * r2 - 3) * r2 * std::cos(2 * t),
                                       std::sqrt(10.0) * (4 * r2 - 3) * r2 * std::sin(2 * t)};
            for (int j = 0; j < 13; ++j) EXPECT_NEAR(z[j], expected[j], 1e-14) << "j = " << j + 1;
        }
}

// Phase of out relative to in at one sample.
double addedPhase(const OwnedField& f, const OwnedOutput& out, int r, int c) {
    return std::arg(out.at(r, c) / f.in().at(r, c));
}

TEST(ZernikeSeries, EqualsRWZernikesTermsScaledInsideTheDiscAndNothingOutside) {
    const int n = 64;
    const double size = 0.01, radius = 20 * size / n;  // the rim passes through samples
    OwnedField f(n, size);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) f.at(r, c) = std::polar(1.0 + 0.01 * ((3 * r + c) % 7), 0.1 * r - 0.05 * c);
    for (int j = 1; j <= 28; ++j) {
        const rw::ZernikeOrders o = rw::nollOrders(j);
        const double amplitude = 0.7;
        std::vector<double> c(j, 0.0);
        c[j - 1] = amplitude / rw::nollFactor(o);
        OwnedOutput series(f.in()), single(f.in());
        rw::zernikeSeries(f.in(), c.data(), c.size(), radius, series.view);
        rw::zernike(f.in(), o.n, o.m, radius, amplitude, single.view);
        double worst = 0;
        for (int col = 0; col < n; ++col)
            for (int row = 0; row < n; ++row) {
                const int dx = col - n / 2, dy = row - n / 2;
                if (dx * dx + dy * dy <= 400) {
                    // RWZernike's angle on the y axis is a 10-digit decimal of pi/2.
                    worst = std::max(worst, std::fabs(std::remainder(
                                                addedPhase(f, series, row, col) - addedPhase(f, single, row, col),
                                                2 * kPi)));
                } else {
                    ASSERT_EQ(series.at(row, col), f.at(row, col)) << "outside the disc, j = " << j;
                }
            }
        EXPECT_LT(worst, 1e-8) << "j = " << j;
    }
}

// A uniform field with the series added, and its fit.
std::vector<double> roundTrip(const std::vector<double>& c, int n, double radius, bool realField = false) {
    const OwnedField uniform(n);
    const rw::test::OwnedRealField uniformReal(uniform);
    OwnedOutput out(uniform.in());
    rw::zernikeSeries(realField ? uniformReal.in() : uniform.in(), c.data(), c.size(), radius, out.view);
    rw::FieldIn in{out.samples.data(), n, out.view.params};
    return rw::zernikeFit(in, int(c.size()), radius);
}

TEST(ZernikeFit, ReturnsTheSeriesWhateverTheSampling) {
    // Phase steps stay below pi; the piston's phase at the centre passes pi (2.5 plus
    // 0.8 sqrt(3) of defocus), so the unwrapping starts a turn down; coarse discs are far
    // from orthogonal, and the fit is still exact.
    const std::vector<double> c = {2.5, -0.7, 0.4, -0.8, -0.5, 0.25, 0.3, -0.2, 0.15, 0.1,
                                   -0.3, 0.2, 0.05, -0.1, 0.08};
    struct Case {
        int n;
        double radiusInCells;
        bool realField;
    } cases[] = {{128, 40, false}, {128, 40, true}, {63, 25.5, false}, {32, 4.5, false}, {256, 300, false}};
    for (const Case& k : cases) {
        const double radius = k.radiusInCells * 0.01 / k.n;
        const std::vector<double> got = roundTrip(c, k.n, radius, k.realField);
        ASSERT_EQ(got.size(), c.size());
        for (std::size_t j = 0; j < c.size(); ++j)
            EXPECT_NEAR(got[j], c[j], 1e-10) << "N = " << k.n << ", R = " << k.radiusInCells << " cells, j = " << j + 1;
    }
}

TEST(ZernikeFit, GivesThePistonWithinHalfATurn) {
    // The phase at the centre, 4 - 1.5 sqrt(3), needs no turn; the piston 4 is given as
    // 4 - 2 pi.
    const std::vector<double> got = roundTrip({4.0, 0.3, 0.0, 1.5}, 64, 0.003);
    const double expected[] = {4.0 - 2 * kPi, 0.3, 0.0, 1.5};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[j], expected[j], 1e-12) << "j = " << j + 1;
}

TEST(ZernikeFit, LeavesOutSamplesWithoutLight) {
    // Zero samples inside the disc (their phase reads pi/2) do not disturb the fit.
    const int n = 64;
    const double radius = 0.004;
    const std::vector<double> c = {0.2, 0.1, -0.3, 0.5};
    OwnedField f(n);
    OwnedOutput out(f.in());
    rw::zernikeSeries(f.in(), c.data(), c.size(), radius, out.view);
    for (int col = 30; col < 36; ++col) out.samples[std::size_t(col) * n + 20] = 0.0;
    const std::vector<double> got = rw::zernikeFit({out.samples.data(), n, out.view.params}, 4, radius);
    for (std::size_t j = 0; j < c.size(); ++j) EXPECT_NEAR(got[j], c[j], 1e-12);
}

std::string fitError(const OwnedField& f, int terms, double radius) {
    try {
        rw::zernikeFit(f.in(), terms, radius);
    } catch (const rw::Error& e) {
        return e.what();
    }
    return "";
}

TEST(ZernikeFit, RefusesWhatItCannotFit) {
    OwnedField f(16);
    // A radius of 1.2 cells holds the centre and its four neighbours.
    EXPECT_EQ(fitError(f, 6, 1.2 * 0.01 / 16), "the disc holds 5 samples with light, fewer than the 6 terms to fit.");
    EXPECT_EQ(fitError(f, 5, 1.2 * 0.01 / 16).substr(0, 50), "the 5 terms cannot be told apart on the samples in");
    EXPECT_EQ(fitError(f, 3, 1.2 * 0.01 / 16), "");
    f.at(8, 9) = Complex(NAN, 0.0);
    EXPECT_EQ(fitError(f, 3, 0.002), "the field's samples in the disc must be finite.");
    EXPECT_EQ(fitError(f, 1, 0.0005), "");  // the NaN lies outside this disc of one sample
    EXPECT_EQ(fitError(f, 2, 0.0005), "the disc holds 1 sample with light, fewer than the 2 terms to fit.");
}

TEST(NollChecks, RefuseBadTermCountsRadiiAndCoefficients) {
    const auto message = [](auto check) -> std::string {
        try {
            check();
        } catch (const rw::Error& e) {
            return e.what();
        }
        return "";
    };
    const std::string badJ = "J must be a whole number of terms from 1 to 1000.";
    for (double j : {0.0, -3.0, 2.5, 1001.0, double(NAN), double(INFINITY)})
        EXPECT_EQ(message([&] { rw::nollTermCount(j); }), badJ) << j;
    EXPECT_EQ(rw::nollTermCount(1), 1);
    EXPECT_EQ(rw::nollTermCount(1000), 1000);
    for (double r : {0.0, -1e-3, double(NAN), double(INFINITY)})
        EXPECT_EQ(message([&] { rw::checkNollRadius(r); }), "R must be a positive, finite radius.") << r;
    const std::vector<double> many(1001, 0.0), nan = {0.0, NAN};
    EXPECT_EQ(message([&] { rw::checkNollCoefficients(many.data(), 1000); }), "");
    EXPECT_EQ(message([&] { rw::checkNollCoefficients(many.data(), 1001); }), "c may hold at most 1000 coefficients.");
    EXPECT_EQ(message([&] { rw::checkNollCoefficients(nan.data(), 2); }), "c must hold finite coefficients.");
}

TEST(ZernikeNoll, SameBitsAtEveryThreadCount) {
    const int n = 512;
    OwnedField f(n);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) f.at(r, c) = std::polar(1.0, 1e-4 * (r - c) * (r + 2 * c));
    const std::vector<double> c = {0.1, -0.2, 0.3, 0.4, -0.1, 0.2, 0.05, 0.02, -0.03, 0.07};
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        OwnedOutput out(f.in());
        rw::zernikeSeries(f.in(), c.data(), c.size(), 0.004, out.view);
        return out.samples;
    });
    rw::test::expectIdenticalAtEveryThreadCount([&] { return rw::zernikeFit(f.in(), 21, 0.004); });
}

}  // namespace
