/*
 * Holds the arithmetic, roots, sines and modulus of the pair type against std::complex or known
 * values. Inputs are converted to the standard type, both sides compute, and the distance is
 * judged relative to the size of the standard result. Cases lean towards the ends of the double
 * range, where textbook formulas overflow or underflow. On the branch cut of the root the two
 * types differ on purpose, so that case has its own test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "complex_pair.hpp"

using rw::ComplexPair;
using Std = std::complex<double>;

namespace {

Std toStd(ComplexPair z) { return {z.re, z.im}; }
ComplexPair toPair(Std z) { return {z.real(), z.imag()}; }

// Agreement to a few units in the last place, relative to the size of the result.
void expectClose(ComplexPair got, Std want, double tol = 4e-16) {
    // The bound scales with the wanted value, so a wanted zero, or a tolerance of 0, demands exact
    // agreement.
    const double scale = std::abs(want);
    EXPECT_LE(std::abs(toStd(got) - want), tol * scale)
        << "got " << toStd(got) << " want " << want;
}

}  // namespace

TEST(ComplexPair, SumDifferenceProductScale) {
    const ComplexPair a{1.5, -2.25}, b{-0.5, 4.0};
    expectClose(a + b, toStd(a) + toStd(b), 0);
    expectClose(a - b, toStd(a) - toStd(b), 0);
    expectClose(a * b, toStd(a) * toStd(b), 0);
    expectClose(3.0 * a, 3.0 * toStd(a), 0);
    // Multiplying by i swaps the parts and negates the new real one: 1.5 - 2.25i becomes 2.25 +
    // 1.5i.
    expectClose(rw::timesI(a), Std(0, 1) * toStd(a), 0);
}

TEST(ComplexPair, SmithQuotientAgainstStdComplex) {
    // Parts far apart in size, near overflow and near underflow: the naive formula
    // (a + ib)(c - id) / (c^2 + d^2) overflows or underflows in most of these rows.
    const Std cases[][2] = {
        {{1, 2}, {3, -4}},
        {{-7.5, 0.25}, {0.5, 8}},
        {{1e300, 1e300}, {1e300, 1e300}},
        {{1e300, -3e299}, {2e300, 5e299}},
        {{1e-300, 1e-300}, {1e-300, 2e-300}},
        {{3e-300, -1e-300}, {-2e-300, 1e-301}},
        {{1, 1}, {1e300, 1e-300}},
        {{1, 1}, {1e-300, 1e300}},
        {{1e200, 0}, {0, 1e-100}},
        {{2, 3}, {5, 5}},
        {{0, 0}, {3, 4}},
    };
    for (const auto& c : cases) expectClose(toPair(c[0]) / toPair(c[1]), c[0] / c[1], 8e-16);
}

TEST(ComplexPair, QuotientByZeroIsNotFinite) {
    for (const ComplexPair divisor : {ComplexPair{0.0, 0.0}, ComplexPair{-0.0, 0.0}}) {
        const ComplexPair q = ComplexPair{1, 2} / divisor;
        // One infinite or NaN part is enough; which of the two it is stays open.
        EXPECT_FALSE(std::isfinite(q.re) && std::isfinite(q.im));
    }
}

TEST(ComplexPair, PrincipalSqrtAgainstStdComplex) {
    // The rows -4 + 1e-30i and -4 - 1e-30i lie on either side of the cut, so their roots are near
    // +2i and -2i; 1e-320 is a subnormal number.
    const Std cases[] = {
        {4, 0},      {0, 2},     {0, -2},      {-4, 1e-30},  {-4, -1e-30}, {3, 4},
        {-3, 4},     {-3, -4},   {1e300, 1e300}, {-1e300, 1e-300}, {1e-300, -1e-310},
        {1e-320, 0}, {-2, 0.0},  {1e308, 1e308}, {0.5, -1e300},
    };
    for (const Std& z : cases) expectClose(rw::principalSqrt(toPair(z)), std::sqrt(z), 8e-16);
    const ComplexPair zero = rw::principalSqrt({0.0, 0.0});
    EXPECT_EQ(zero.re, 0.0);
    EXPECT_EQ(zero.im, 0.0);
}

TEST(ComplexPair, SqrtOnTheBranchCutTakesTheUpperSideForBothZeroSigns) {
    // std::sqrt honours the sign of a zero imaginary part (-0 gives -2i); the pair root
    // answers +2i for both, the limit from above.
    const ComplexPair plus = rw::principalSqrt({-4.0, 0.0});
    const ComplexPair minus = rw::principalSqrt({-4.0, -0.0});
    for (const ComplexPair r : {plus, minus}) {
        EXPECT_EQ(std::fabs(r.re), 0.0);
        EXPECT_EQ(r.im, 2.0);
    }
    // Pins the standard library's answer too, so that the difference described above is shown and
    // not just claimed.
    EXPECT_EQ(std::sqrt(Std(-4.0, -0.0)).imag(), -2.0);
}

TEST(ComplexPair, SineCosineAgainstStdComplex) {
    // An imaginary part of 700 is close to the limit: e^700 is about 1e304, and a double overflows
    // just above e^709.
    const Std cases[] = {{0.3, 0.7}, {-2.5, 1e-12}, {10, -3}, {1e-300, 1e-300},
                         {1.5707963, 20}, {100, -50}, {3, 700}, {0, 0}};
    for (const Std& z : cases) {
        expectClose(rw::sine(toPair(z)), std::sin(z), 4e-15);
        expectClose(rw::cosine(toPair(z)), std::cos(z), 4e-15);
    }
}

TEST(ComplexPair, ScaledSineCosineStaysFiniteWhereCoshOverflows) {
    const Std moderate[] = {{0.3, 0.7}, {-2.5, 1e-12}, {10, -3}, {2, -40}, {0, 0}};
    for (const Std& z : moderate) {
        const rw::ScaledSineCosine s = rw::scaledSineCosine(toPair(z));
        EXPECT_EQ(s.exponent, std::fabs(z.imag()));
        // The scaled results leave out the factor e^|y|; multiplying it back in must give the
        // ordinary sine and cosine.
        const double grow = std::exp(s.exponent);
        expectClose(grow * s.sine, std::sin(z), 4e-15);
        expectClose(grow * s.cosine, std::cos(z), 4e-15);
    }
    // Here e^|y| itself overflows, so the scaled parts are compared directly with their limits for
    // large |y|.
    for (const double y : {800.0, -1e5, 1e300}) {
        const rw::ScaledSineCosine s = rw::scaledSineCosine({0.4, y});
        // sin(x + iy) ~ e^|y| (sin x + i sign(y) cos x) / 2 for large |y|.
        EXPECT_DOUBLE_EQ(s.sine.re, 0.5 * std::sin(0.4));
        EXPECT_DOUBLE_EQ(s.sine.im, std::copysign(0.5 * std::cos(0.4), y));
        EXPECT_DOUBLE_EQ(s.cosine.re, 0.5 * std::cos(0.4));
        // The minus sign comes from cos(x + iy) = cos x cosh y - i sin x sinh y, so a negative y
        // gives a positive imaginary part here.
        EXPECT_DOUBLE_EQ(s.cosine.im, -std::copysign(0.5 * std::sin(0.4), y));
    }
}

TEST(ComplexPair, Modulus) {
    EXPECT_EQ(rw::modulus({3, -4}), 5.0);
    EXPECT_EQ(rw::modulus({0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(rw::modulus({3e-150, -4e-150}), 5e-150);
}
