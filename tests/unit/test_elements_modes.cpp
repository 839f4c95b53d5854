// Zernike terms and Gauss-Hermite modes against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/elements/gauss_hermite.hpp"
#include "commands/elements/zernike.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// Message of the error fn raises, "" when it succeeds.
std::string errorOf(const std::function<void()>& fn) {
    // Exceptions other than rw::Error are not turned into text; they pass through and fail the
    // test that called.
    try {
        fn();
    } catch (const rw::Error& e) {
        return e.what();
    }
    return "";
}

// x along the columns, y along the rows, centre at index n / 2.
double coordinate(int i, int n, double size) { return (i - n / 2) * size / n; }

// Computes the whole output to read one sample, with the row given before the column.
Complex zernikeSample(const OwnedField& f, int n, int m, double radius, double amplitude, int row,
                      int col) {
    OwnedOutput out(f.in());
    rw::zernike(f.in(), n, m, radius, amplitude, out.view);
    return out.at(row, col);
}

}  // namespace

TEST(Zernike, LowOrdersMatchTheirClosedForms) {
    // Cartesian forms: rho cos(theta) = x / R, rho sin(theta) = y / R.
    using Form = double (*)(double x, double y);  // x, y in units of R
    struct Case { int n, m; Form z; };
    const Case cases[] = {
        {0, 0, [](double, double) { return 1.0; }},
        {1, 1, [](double, double y) { return y; }},
        {1, -1, [](double x, double) { return x; }},
        {2, 0, [](double x, double y) { return 2 * (x * x + y * y) - 1; }},
        {2, 2, [](double x, double y) { return 2 * x * y; }},
        {2, -2, [](double x, double y) { return x * x - y * y; }},
        {3, 1, [](double x, double y) { return (3 * (x * x + y * y) - 2) * y; }},
        {3, -3, [](double x, double y) { return x * x * x - 3 * x * y * y; }},
        {4, 0, [](double x, double y) {
             const double r2 = x * x + y * y;
             return 6 * r2 * r2 - 6 * r2 + 1;
         }},
    };
    // The corner sample lies at x = y = -2 R, a distance of sqrt(8) R, so the closed forms are
    // also checked well outside the unit disc.
    const int n = 16;
    const double size = 0.016, radius = 0.004, amplitude = 0.01;  // reaches 2.8 R
    // The input has modulus 1 but is not real, so a routine that ignored the input or replaced its
    // phase would fail.
    OwnedField f(n, size, 1e-6, Complex(0.6, -0.8));
    for (const Case& c : cases) {
        OwnedOutput out(f.in());
        rw::zernike(f.in(), c.n, c.m, radius, amplitude, out.view);
        for (int col = 0; col < n; ++col)
            for (int row = 0; row < n; ++row) {
                const double x = coordinate(col, n, size) / radius;
                const double y = coordinate(row, n, size) / radius;
                // Complex values are compared, not angles, because a phase may pass pi: at the
                // corner r2 = 8, so order (4, 0) gives 6 * 64 - 6 * 8 + 1 = 337, a phase of 3.37.
                const Complex expected = Complex(0.6, -0.8) * std::polar(1.0, amplitude * c.z(x, y));
                EXPECT_NEAR(std::abs(out.at(row, col) - expected), 0.0, 1e-9)
                    << "n=" << c.n << " m=" << c.m << " row " << row << " col " << col;
            }
    }
}

TEST(Zernike, TiltsPinTheGridAxes) {
    // N = 8, spacing 1 mm, R = 4 mm, A = 4: the tilt phase is the index minus 4.
    OwnedField f(8, 0.008);
    OwnedOutput alongX(f.in()), alongY(f.in());
    // Negative m carries the cosine and so tilts along the columns; positive m carries the sine
    // and tilts along the rows. Exchanged axes or signs would fail below.
    rw::zernike(f.in(), 1, -1, 0.004, 4, alongX.view);
    rw::zernike(f.in(), 1, 1, 0.004, 4, alongY.view);
    const double phase[8] = {-4, -3, -2, -1, 0, 1, 2, 3};
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            // 1e-8: on the y axis theta is the decimal 1.570796327 or 4.712388981
            EXPECT_NEAR(std::abs(alongX.at(row, col) - std::polar(1.0, phase[col])), 0, 1e-8);
            EXPECT_NEAR(std::abs(alongY.at(row, col) - std::polar(1.0, phase[row])), 0, 1e-8);
        }
}

TEST(Zernike, CentreAndRadius) {
    OwnedField f(16, 0.016);
    const double a = 0.7;
    // Centre: 0 for m != 0, (-1)^(n/2) A for m = 0.
    for (int m : {1, -1, 2, -2, 3}) {
        // The order |m| + 2 keeps n - |m| even and gives a radial part with more than one term.
        // Its lowest power is rho^|m|, which vanishes at the centre, so the factor there must be
        // exactly 1.
        const int n = std::abs(m) + 2;
        EXPECT_EQ(zernikeSample(f, n, m, 0.004, a, 8, 8), Complex(1, 0)) << m;
    }
    // With rho = 0 the defocus 2 rho^2 - 1 is -1 and the term of order 4 is +1, hence the opposite
    // signs of the two phases.
    EXPECT_NEAR(std::arg(zernikeSample(f, 2, 0, 0.004, a, 8, 8)), -a, 1e-15);
    EXPECT_NEAR(std::arg(zernikeSample(f, 4, 0, 0.004, a, 8, 8)), a, 1e-15);
    // Defocus at R (4 samples right of the centre) is +A, at 2R it is 7A (not clipped).
    EXPECT_NEAR(std::arg(zernikeSample(f, 2, 0, 0.004, a, 8, 12)), a, 1e-14);
    // Halving the radius puts the same sample at rho = 2, where 2 * 4 - 1 = 7. The smaller
    // amplitude keeps the phase at 2.1, below pi; with 0.7 it would be 4.9 and std::arg would wrap
    // it.
    EXPECT_NEAR(std::arg(zernikeSample(f, 2, 0, 0.002, 0.3, 8, 12)), 7 * 0.3, 1e-14);
}

TEST(Zernike, PeakToValleyAndOrthogonalityOverTheUnitDisc) {
    const int n = 256;
    const double size = 2.2, radius = 1.0, amplitude = 0.1;
    OwnedField f(n, size);
    // Recovers the term itself by dividing the output phase by the amplitude. That holds only
    // while the phase stays within pi: the largest value, order (4, 0) at the corner where rho^2 =
    // 2.42, is about 21.6, a phase of 2.16.
    auto termOver = [&](int order, int m) {
        OwnedOutput out(f.in());
        rw::zernike(f.in(), order, m, radius, amplitude, out.view);
        std::vector<double> z(rw::sampleCount(n));
        for (std::size_t k = 0; k < z.size(); ++k) z[k] = std::arg(out.samples[k]) / amplitude;
        return z;
    };
    const auto defocus = termOver(2, 0), spherical = termOver(4, 0), astig = termOver(2, 2);
    double lo = 1e9, hi = -1e9, dot = 0, norm = 0, cross = 0;
    double loS = 1e9, hiS = -1e9;
    for (int col = 0; col < n; ++col)
        for (int row = 0; row < n; ++row) {
            const double x = coordinate(col, n, size), y = coordinate(row, n, size);
            // The terms are orthogonal over the unit disc only, so the corners of the square grid
            // must stay out of the sums and the extremes.
            if (x * x + y * y > 1) continue;
            // Samples are stored column by column, so the column is multiplied by n.
            const std::size_t k = std::size_t(col) * n + row;
            lo = std::min(lo, defocus[k]);
            hi = std::max(hi, defocus[k]);
            loS = std::min(loS, spherical[k]);
            hiS = std::max(hiS, spherical[k]);
            dot += defocus[k] * spherical[k];
            cross += defocus[k] * astig[k];
            norm += defocus[k] * defocus[k];
        }
    EXPECT_NEAR(hi - lo, 2.0, 0.03);     // -1 at the centre to +1 at the rim
    EXPECT_NEAR(hiS - loS, 1.5, 0.03);   // -0.5 at rho^2 = 1/2 to +1 at the rim
    // The disc's edge is a staircase on the grid, so the sum only comes near zero. Dividing by the
    // defocus norm makes the bound independent of the number of samples.
    EXPECT_LT(std::abs(dot) / norm, 0.02);
    // This bound can be far tighter: 2xy changes sign when x is mirrored, and each sample inside
    // the disc has its mirror image on the grid, so the products cancel in pairs.
    EXPECT_LT(std::abs(cross) / norm, 1e-9);
}

TEST(Zernike, OrderChecks) {
    const std::string first = "first argument must be larger than zero";
    const std::string second = "argument must be larger than zero";
    const std::string limit = "first argument must not exceed 170: larger orders overflow the factorials";
    // This is 2^62, the value at which truncateToWhole saturates, so it stands for any huge
    // argument.
    const long long huge = 4611686018427387904LL;
    struct Case { long long n, m; std::string message; };
    // The rows fix the order of the checks: a negative n first, then an m of the wrong parity or
    // larger than n in size, then the limit. So the huge even order with m = 1 gets the second
    // message, not the limit.
    const Case cases[] = {
        {0, 0, ""}, {3, -3, ""}, {4, 2, ""}, {170, 0, ""}, {170, -170, ""},
        {-1, 0, first}, {-huge, 0, first},
        {2, 1, second}, {2, 3, second}, {2, -4, second}, {0, 2, second}, {huge, 1, second},
        {171, 1, limit}, {172, 0, limit}, {huge, 0, limit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { rw::checkZernikeOrders(c.n, c.m); }), c.message)
            << c.n << ", " << c.m;
}

// Q(rho) of orders n, m <= 0 at rho = 0, 1/4, ..., 1, read from the phase along the
// positive x axis (theta = 0 there, so Z = Q).
std::vector<double> radialAlongX(int n, int m) {
    // A small amplitude keeps the phase far from pi, so dividing std::arg by it gives Q without
    // wrapping.
    const double amplitude = 1e-3;
    OwnedField f(16, 0.016);
    OwnedOutput out(f.in());
    rw::zernike(f.in(), n, m, 0.004, amplitude, out.view);
    std::vector<double> q;
    // Row 8 is the centre row, and columns 8 to 12 lie 0 to 4 mm from the centre, which for R = 4
    // mm gives the five values of rho.
    for (int col = 8; col <= 12; ++col) q.push_back(std::arg(out.at(8, col)) / amplitude);
    return q;
}

TEST(Zernike, HighOrdersStayAccurate) {
    const double rho[] = {0, 0.25, 0.5, 0.75, 1};
    // m = 0: Q is the Legendre polynomial P_(n/2)(2 rho^2 - 1).
    for (int n : {20, 22, 40, 100, 170}) {
        const auto q = radialAlongX(n, 0);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(q[k], std::legendre(n / 2, 2 * rho[k] * rho[k] - 1), 1e-9) << n << " " << rho[k];
    }
    // |m| = n and n - 2: rho^n and n rho^n - (n - 1) rho^(n - 2).
    for (int n : {21, 35, 60, 170}) {
        // Negative orders are passed because the sine terms vanish on the positive x axis and
        // would read as zero.
        const auto top = radialAlongX(n, -n), next = radialAlongX(n, -(n - 2));
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(top[k], std::pow(rho[k], n), 1e-9) << n;
            EXPECT_NEAR(next[k], n * std::pow(rho[k], n) - (n - 1) * std::pow(rho[k], n - 2), 1e-9) << n;
        }
    }
    // Every term is 1 at the rim and bounded by 1 inside it.
    for (int n : {23, 50, 101, 170})
        for (int m : {-1, -3, -7, -21}) {
            const auto q = radialAlongX(n, m);
            EXPECT_NEAR(q[4], 1.0, 1e-9) << n << " " << m;
            for (double v : q) EXPECT_LE(std::abs(v), 1.0 + 1e-9) << n << " " << m;
        }
}

TEST(Hermite, MatchesClosedFormsOfLowOrders) {
    for (double u : {-2.5, -1.0, -0.3, 0.0, 0.7, 1.9, 4.0}) {
        EXPECT_EQ(rw::hermite(0, u), 1.0);
        EXPECT_DOUBLE_EQ(rw::hermite(1, u), 2 * u);
        EXPECT_DOUBLE_EQ(rw::hermite(2, u), 4 * u * u - 2);
        EXPECT_NEAR(rw::hermite(3, u), 8 * u * u * u - 12 * u, 1e-12);
        EXPECT_NEAR(rw::hermite(4, u), 16 * std::pow(u, 4) - 48 * u * u + 12, 1e-10);
        // A negative order is answered like order 0, which agrees with checkGaussHermiteArguments
        // accepting such orders.
        EXPECT_EQ(rw::hermite(-3, u), 1.0);
    }
}

TEST(GaussHermite, ModesMatchTheirClosedForms) {
    using Poly = double (*)(double);
    // Indexed by order, from H0 to H3; the loops below use the same table for both axes.
    const Poly h[] = {[](double) { return 1.0; }, [](double u) { return 2 * u; },
                      [](double u) { return 4 * u * u - 2; },
                      [](double u) { return 8 * u * u * u - 12 * u; }};
    const int n = 16;
    const double size = 0.016, w0 = 0.003, a = 1.7;
    OwnedField f(n, size);
    for (int order = 0; order < 4; ++order)
        for (int m = 0; m < 4; ++m) {
            OwnedOutput out(f.in());
            // Only the grid parameters go in: the mode is generated from them, and the samples of
            // f play no part.
            rw::gaussHermite(f.params, order, m, a, w0, out.view);
            for (int col = 0; col < n; ++col)
                for (int row = 0; row < n; ++row) {
                    const double x = coordinate(col, n, size), y = coordinate(row, n, size);
                    // The first order belongs to y, along the rows, and the second to x, along the
                    // columns. Unequal pairs such as (1, 0) and (0, 1) would expose an exchange.
                    const double expected = a * h[order](std::sqrt(2.0) * y / w0) *
                                            h[m](std::sqrt(2.0) * x / w0) *
                                            std::exp(-(x * x + y * y) / (w0 * w0));
                    EXPECT_NEAR(out.at(row, col).real(), expected, 1e-12)
                        << order << m << " row " << row << " col " << col;
                    EXPECT_EQ(out.at(row, col).imag(), 0.0);
                }
        }
}

TEST(GaussHermite, NodeLinePinsTheRowAxis) {
    // TEM10 changes sign between the upper rows (y < 0) and the lower rows (y > 0) and
    // vanishes on the centre row 4; the sign never changes along a row.
    OwnedField f(8, 0.008);
    OwnedOutput out(f.in());
    rw::gaussHermite(f.params, 1, 0, 1.0, 0.003, out.view);
    const int sign[8] = {-1, -1, -1, -1, 0, 1, 1, 1};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const double v = out.at(row, col).real();
            // The difference of the two comparisons is -1, 0 or 1, so the centre row has to be
            // exactly zero, not merely small.
            EXPECT_EQ((v > 0) - (v < 0), sign[row]) << row << ", " << col;
        }
}

TEST(GaussHermite, FundamentalModeCentreAndWaist) {
    OwnedField f(8, 0.008);  // spacing 1 mm
    OwnedOutput out(f.in());
    rw::gaussHermite(f.params, 0, 0, 1.0, 0.002, out.view);
    EXPECT_EQ(out.at(4, 4), Complex(1, 0));
    EXPECT_DOUBLE_EQ(out.at(4, 6).real(), std::exp(-1.0));  // 2 mm = w0 along x
    EXPECT_DOUBLE_EQ(out.at(2, 4).real(), std::exp(-1.0));  // and along y
}

TEST(GaussHermite, PowerAndOrthogonality) {
    // Integral of |mode|^2 = A^2 (pi w0^2 / 2) 2^(n+m) n! m!; different modes are orthogonal.
    const int n = 128;
    // Each sample stands for a cell of area dx * dx, which turns the sums below into integrals.
    const double size = 0.02, w0 = 0.002, a = 1.3, dx = size / n;
    OwnedField f(n, size);
    auto mode = [&](int order, int m) {
        OwnedOutput out(f.in());
        rw::gaussHermite(f.params, order, m, a, w0, out.view);
        return out.samples;
    };
    const int pairs[][2] = {{0, 0}, {1, 0}, {0, 2}, {2, 1}, {3, 3}};
    for (const auto& p : pairs) {
        const auto u = mode(p[0], p[1]);
        double power = 0;
        for (const Complex& v : u) power += std::norm(v) * dx * dx;
        // std::tgamma(k + 1) is k!, so the pair (2, 1) contributes 2^3 * 2! * 1! = 16 times the
        // power of the fundamental mode.
        const double expected = a * a * M_PI * w0 * w0 / 2 * std::pow(2.0, p[0] + p[1]) *
                                std::tgamma(p[0] + 1) * std::tgamma(p[1] + 1);
        // The grid reaches 5 w0 from the centre, where the intensity factor exp(-2 * 25) is about
        // 2e-22, so cutting the mode off there does not show in this bound.
        EXPECT_NEAR(power / expected, 1.0, 1e-9) << p[0] << p[1];
        for (const auto& q : pairs) {
            // Both loops bind references to the same array, so equal addresses mean the same mode;
            // with copies this test would never match.
            if (&q == &p) continue;
            const auto v = mode(q[0], q[1]);
            double overlap = 0;
            // Real parts are enough, as the modes have no imaginary part.
            for (std::size_t k = 0; k < u.size(); ++k) overlap += u[k].real() * v[k].real() * dx * dx;
            EXPECT_LT(std::abs(overlap) / expected, 1e-9) << p[0] << p[1] << q[0] << q[1];
        }
    }
}

TEST(GaussHermite, ArgumentChecks) {
    const std::string limit = "mode orders must not exceed 269: larger Hermite polynomials overflow";
    const long long huge = 4611686018427387904LL;
    struct Case { long long n, m; double w0; std::string message; };
    // The limit applies to each order separately: 269 passes in both places and 270 fails in
    // either. Negative orders of any size and a negative waist are accepted, but a zero waist is
    // refused with either sign.
    const Case cases[] = {
        {0, 0, 1e-3, ""}, {269, 269, 1e-3, ""}, {-huge, -3, 1e-3, ""}, {2, 1, -1e-3, ""},
        {270, 0, 1e-3, limit}, {0, 270, 1e-3, limit}, {huge, 0, 1e-3, limit},
        {0, 0, 0.0, "beam waist w0 must not be zero"}, {0, 0, -0.0, "beam waist w0 must not be zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { rw::checkGaussHermiteArguments(c.n, c.m, c.w0); }), c.message)
            << c.n << ", " << c.m << ", " << c.w0;
}

TEST(GaussHermite, HighestOrderIsFiniteNearTheCentre) {
    OwnedField f(8, 0.008);
    OwnedOutput out(f.in());
    // A waist of 1 m on a grid reaching 4 mm from the centre keeps u tiny, so the test speaks for
    // the highest order only close to the axis.
    rw::gaussHermite(f.params, 269, 0, 1.0, 1.0, out.view);  // |u| <= 0.006
    for (const Complex& v : out.samples) EXPECT_TRUE(std::isfinite(v.real()));
}
