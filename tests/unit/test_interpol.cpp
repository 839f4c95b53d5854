/*
 * Checks rw::interpolate against a slow reference that maps each output sample back into the input
 * grid and blends the four samples around it. literalInterpol does the mapping and finds the cell;
 * literalCell blends one real plane at a time, so it runs twice per sample. The tests compare
 * random fields over several geometries, then pin two results without the reference: an identity
 * resampling changes nothing but the border, and non-finite geometry yields zeros.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "commands/elements/interpol.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// Resampling written out as defined, sample by sample, real and imaginary planes apart,
// with the reciprocal-area weights.
double literalCell(double x1, double y1, double d, double f00, double f10, double f01,
                   double f11, double x, double y) {
    // A millionth of a cell: the slack for rounding in the cell lookup, and the distance at which
    // a point counts as lying on an edge.
    const double eps = d * 1e-6;
    if (x1 - eps > x || x1 + d + eps < x || y1 - eps > y || y1 + d + eps < y)
        throw std::runtime_error("out of range");
    const double dx1 = x - x1, dx2 = x1 + d - x, dy1 = y - y1, dy2 = y1 + d - y;
    if (dx1 < -eps || dx2 < -eps || dy1 < -eps || dy2 < -eps) throw std::runtime_error("out of range");
    // On an edge one distance vanishes and the reciprocal weights below would divide by zero, so
    // these four cases interpolate linearly along that edge instead.
    if (std::fabs(dx1) < eps) return f00 + (f01 - f00) * dy1 / d;
    if (std::fabs(dy1) < eps) return f00 + (f10 - f00) * dx1 / d;
    if (std::fabs(dx2) < eps) return f10 + (f11 - f10) * dy1 / d;
    if (std::fabs(dy2) < eps) return f01 + (f11 - f01) * dx1 / d;
    // Normalised, these equal bilinear weights: w00 / s is dx2 * dy2 / d^2. With dx1 = d/4 and dy1
    // = d/2, f00 gets 3/8 and f10 gets 1/8.
    const double w00 = 1 / (dx1 * dy1), w10 = 1 / (dx2 * dy1), w01 = 1 / (dx1 * dy2),
                 w11 = 1 / (dx2 * dy2);
    const double s = w11 + w01 + w10 + w00;
    return f00 * (w00 / s) + f10 * (w10 / s) + f01 * (w01 / s) + f11 * (w11 / s);
}

std::vector<Complex> literalInterpol(const OwnedField& f, const rw::InterpolGeometry& g, int np) {
    const int n = f.n();
    const double d = f.params.size / (n - 1), dp = g.newSize / (np - 1);
    // Index n / 2 sits at coordinate zero, so an even grid is lopsided: n = 12 with d = 0.001
    // spans -0.006 to 0.005.
    const double lower = -(n / 2) * d, upper = (n - 1 - n / 2) * d;
    // Differs from pi/180 by about 2e-12, which at -140 degrees turns the grid by some 3e-10 rad.
    // That shows at the 1e-13 tolerance, so keep these digits.
    const double theta = g.angleDegrees * 0.017453292522222223;
    std::vector<Complex> out(std::size_t(np) * np);
    for (int i = 0; i < np; ++i) {
        for (int j = 0; j < np; ++j) {
            // The inverse mapping: undo the shift, then the rotation, then the magnification. A
            // positive xShift therefore moves the image towards +x.
            const double X = (i - np / 2) * dp - g.xShift, Y = (j - np / 2) * dp - g.yShift;
            const double xs = (X * std::cos(theta) + Y * std::sin(theta)) / g.magnification;
            const double ys = (Y * std::cos(theta) - X * std::sin(theta)) / g.magnification;
            // Strict comparisons leave border points at zero and keep cx and cy within 1 to n - 1.
            // NaN fails them too, before it could reach the conversion to int.
            if (!(lower < xs && xs < upper && lower < ys && ys < upper)) continue;
            // One-based cell index: with n = 12 and d = 0.001, xs = 0.0023 gives cx = 9 and x1 =
            // 0.002, between columns 8 and 9.
            const int cx = int(std::floor(xs / d + n / 2 + 1)), cy = int(std::floor(ys / d + n / 2 + 1));
            const double x1 = (cx - n / 2 - 1) * d, y1 = (cy - n / 2 - 1) * d;
            auto s = [&](int col, int row) { return f.samples[std::size_t(col) * n + row]; };
            const Complex f00 = s(cx - 1, cy - 1), f10 = s(cx, cy - 1), f01 = s(cx - 1, cy),
                          f11 = s(cx, cy);
            const double re = literalCell(x1, y1, d, f00.real(), f10.real(), f01.real(), f11.real(), xs, ys);
            const double im = literalCell(x1, y1, d, f00.imag(), f10.imag(), f01.imag(), f11.imag(), xs, ys);
            // Dividing the amplitude by the magnification offsets the area's growth by its square,
            // so power is kept; a negative one also flips the sign.
            out[std::size_t(i) * np + j] = Complex(re / g.magnification, im / g.magnification);
        }
    }
    return out;
}

rw::InterpolGeometry geometry(double newSize, double xShift, double yShift, double angle, double m) {
    rw::InterpolGeometry g;
    g.newSize = newSize;
    g.xShift = xShift;
    g.yShift = yShift;
    g.angleDegrees = angle;
    g.magnification = m;
    return g;
}

}  // namespace

TEST(Interpol, MatchesTheLiteralDefinition) {
    OwnedField f(12, 0.011, 6e-7);
    f.params.curvature = 0.25;
    f.params.fftCount = -1.5;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    // Independent random samples make a swapped neighbour or axis visible, which a smooth field
    // could hide.
    for (Complex& s : f.samples) s = Complex(value(random), value(random));
    struct Case { rw::InterpolGeometry g; int np; };
    const Case cases[] = {
        {geometry(0.011, 0, 0, 0, 1), 12},        // the identity: grid points and edges
        {geometry(0.011, 0.001, 0, 0, 1), 12},    // exactly one output spacing
        {geometry(0.02, -0.0013, 0.0021, 0, 1.7), 17},
        {geometry(0.008, 0, 0, 90, 1), 12},
        {geometry(0.012, 0.0005, -0.0002, 33, 0.8), 9},
        {geometry(0.03, 0, 0, -140, -1.3), 21},   // a negative magnification mirrors
        {geometry(0.011, 0, 0, 0, 1), 40},
        {geometry(0.004, 0.001, 0.001, 0, 0.25), 6},
    };
    for (const Case& c : cases) {
        OwnedOutput out(c.np);
        rw::interpolate(f.in(), c.g, out.view);
        const std::vector<Complex> expected = literalInterpol(f, c.g, c.np);
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(std::abs(out.samples[k] - expected[k]), 0.0, 1e-13)
                << "angle " << c.g.angleDegrees << ", n' " << c.np << ", sample " << k;
        EXPECT_EQ(out.view.params.size, c.g.newSize);
        EXPECT_EQ(out.view.params.lambda, 6e-7);
        EXPECT_EQ(out.view.params.n, c.np);
        EXPECT_EQ(out.view.params.curvature, 0.25);
        // The input's -1.5 loses its fraction towards zero; rounding down would give -2.
        EXPECT_EQ(out.view.params.fftCount, -1.0);
    }
}

TEST(Interpol, IdentityKeepsEverySampleInsideTheBorder) {
    OwnedField f(16);
    for (int k = 0; k < 256; ++k) f.samples[k] = Complex(std::sin(0.3 * k), std::cos(0.7 * k));
    OwnedOutput out(16);
    rw::interpolate(f.in(), geometry(0.01, 0, 0, 0, 1), out.view);
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 16; ++r) {
            // Border points fail the strict range test, so they come out zero even under the
            // identity.
            const bool border = r == 0 || c == 0 || r == 15 || c == 15;
            EXPECT_NEAR(std::abs(out.at(r, c) - (border ? Complex(0, 0) : f.at(r, c))), 0.0, 1e-15);
        }
}

TEST(Interpol, NonFiniteGeometryGivesZeros) {
    OwnedField f(8);
    const double nan = std::nan(""), inf = HUGE_VAL;
    // One bad parameter per case. An infinite size also gives NaN at the centre index, where zero
    // is multiplied by infinity.
    for (const rw::InterpolGeometry& g :
         {geometry(nan, 0, 0, 0, 1), geometry(0.01, inf, 0, 0, 1), geometry(0.01, 0, -inf, 30, 1),
          geometry(0.01, 0, 0, nan, 1), geometry(0.01, 0, 0, 0, nan), geometry(inf, 0, 0, 10, 1)}) {
        OwnedOutput out(10);
        rw::interpolate(f.in(), g, out.view);
        for (const Complex& s : out.samples) EXPECT_EQ(s, Complex(0, 0));
    }
}
