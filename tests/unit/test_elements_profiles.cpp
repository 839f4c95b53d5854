// Gaussian and super-Gaussian apertures and screens and the attenuator against their
// formulas, evaluated plainly per sample.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "commands/elements/smooth_amplitude.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::SmoothElement;
using rw::SmoothKind;
using rw::SmoothShape;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// The even size puts the grid origin exactly on sample kN / 2 = 8, so shifts in whole millimetres
// place an element's centre on a sample.
const int kN = 16;
const double kSize = 0.016;  // 1 mm per sample, centre at row 8, column 8
// The modulus is 1 (0.36 + 0.64), so an output's modulus is the amplitude transmission itself.
// Both parts are non-zero and differ in sign, so a lost or conjugated phase shows.
const Complex kSample(0.6, -0.8);

// The input gives the output its layout, and the element writes through out.view before the owner
// is returned.
OwnedOutput apply(const OwnedField& f, const SmoothElement& e) {
    OwnedOutput out(f.in());
    rw::smoothElement(f.in(), e, out.view);
    return out;
}

// Positional order matters: four neighbouring doubles could be swapped without a compile error.
// The plain Gaussian cases pass power 1, which their formulas do not use.
SmoothElement element(SmoothShape shape, SmoothKind kind, double w, double power, double xShift,
                      double yShift, double centre) {
    SmoothElement e;
    e.shape = shape;
    e.kind = kind;
    e.w = w;
    e.power = power;
    e.xShift = xShift;
    e.yShift = yShift;
    e.centre = centre;
    return e;
}

// r^2 of sample (row, col) from the element centre, with x along the columns.
double radius2(int row, int col, double xShift, double yShift) {
    // For example, column 10 lies 2 mm right of the grid centre, so with xShift = 0.002 it gives x
    // = 0.
    const double x = (col - kN / 2) * (kSize / kN) - xShift;
    const double y = (row - kN / 2) * (kSize / kN) - yShift;
    return x * x + y * y;
}

// Every sample must be kSample times t(r^2), and the phase must be kept.
void expectProfile(const OwnedOutput& out, double xShift, double yShift,
                   const std::function<double(double)>& t, const char* what) {
    for (int c = 0; c < kN; ++c)
        for (int r = 0; r < kN; ++r) {
            const double expected = t(radius2(r, c, xShift, yShift));
            const Complex got = out.at(r, c);
            // Real and imaginary parts are compared separately, so one real factor has to explain
            // both; that is what pins the phase.
            EXPECT_NEAR(got.real(), kSample.real() * expected, 1e-14) << what << " " << r << "," << c;
            EXPECT_NEAR(got.imag(), kSample.imag() * expected, 1e-14) << what << " " << r << "," << c;
        }
}

}  // namespace

TEST(SmoothElement, ProfilesMatchTheirFormulas) {
    const OwnedField f(kN, kSize, 1e-6, kSample);
    // The centre (2.1 mm, -1.3 mm) falls between samples, and the unequal shifts of opposite sign
    // expose swapped axes or a wrong sign.
    const double w = 0.003, xs = 0.0021, ys = -0.0013;
    struct Case {
        const char* what;
        SmoothElement e;
        std::function<double(double)> t;
    };
    // The centre value is an intensity transmission, so 0.64 becomes the amplitude 0.8, and a
    // screen with 0.09 has a dip of depth 0.91. Aperture exponents carry a factor 1/2 because they
    // act on the amplitude. The super-Gaussian exponent is (r / w)^(2n), so n = 2.5 gives the
    // fifth power, and n = 1 must reproduce the Gaussian.
    const Case cases[] = {
        {"gauss aperture", element(SmoothShape::Gauss, SmoothKind::Aperture, w, 1, xs, ys, 0.64),
         [=](double r2) { return std::sqrt(0.64) * std::exp(-r2 / (2 * w * w)); }},
        {"gauss screen", element(SmoothShape::Gauss, SmoothKind::Screen, w, 1, xs, ys, 0.09),
         [=](double r2) { return std::sqrt(1 - 0.91 * std::exp(-r2 / (w * w))); }},
        {"super aperture n=1", element(SmoothShape::SuperGauss, SmoothKind::Aperture, w, 1, xs, ys, 0.64),
         [=](double r2) { return 0.8 * std::exp(-r2 / (2 * w * w)); }},
        {"super screen n=1", element(SmoothShape::SuperGauss, SmoothKind::Screen, w, 1, xs, ys, 0.09),
         [=](double r2) { return std::sqrt(1 - 0.91 * std::exp(-r2 / (w * w))); }},
        {"super aperture n=3", element(SmoothShape::SuperGauss, SmoothKind::Aperture, w, 3, xs, ys, 0.64),
         [=](double r2) { return 0.8 * std::exp(-0.5 * std::pow(std::sqrt(r2) / w, 6)); }},
        {"super aperture n=2.5", element(SmoothShape::SuperGauss, SmoothKind::Aperture, w, 2.5, xs, ys, 1),
         [=](double r2) { return std::exp(-0.5 * std::pow(std::sqrt(r2) / w, 5)); }},
        {"super screen n=4", element(SmoothShape::SuperGauss, SmoothKind::Screen, w, 4, xs, ys, 0.25),
         [=](double r2) { return std::sqrt(1 - 0.75 * std::exp(-std::pow(std::sqrt(r2) / w, 8))); }},
    };
    for (const Case& c : cases) expectProfile(apply(f, c.e), xs, ys, c.t, c.what);
}

TEST(SmoothElement, GaussianApertureFallsToOneOverEAtTheWidth) {
    // Centre on column 10, row 5; w = 3 mm reaches column 13 and row 8 exactly.
    const OwnedField f(kN, kSize, 1e-6, Complex(1, 0));
    const OwnedOutput out =
        apply(f, element(SmoothShape::Gauss, SmoothKind::Aperture, 0.003, 1, 0.002, -0.003, 1));
    // At r = 0 the exponent vanishes and the transmission is 1, so no tolerance is needed.
    EXPECT_EQ(out.at(5, 10), Complex(1, 0));
    // Three columns from the centre r = w: the amplitude is exp(-1/2), and its square, taken by
    // std::norm, is 1/e.
    EXPECT_NEAR(std::norm(out.at(5, 13)), std::exp(-1.0), 1e-15);
    EXPECT_NEAR(std::norm(out.at(8, 10)), std::exp(-1.0), 1e-15);
    EXPECT_NEAR(std::norm(out.at(5, 7)), std::exp(-1.0), 1e-15);
    EXPECT_NEAR(std::norm(out.at(8, 13)), std::exp(-2.0), 1e-15);  // r = sqrt(2) w: amplitude 1/e
    EXPECT_NEAR(out.at(8, 13).real(), std::exp(-1.0), 1e-15);
}

TEST(SmoothElement, CentreSampleTakesTheCentreTransmissionExactly) {
    const OwnedField f(kN, kSize, 1e-6, kSample);
    // Power 0 is the delicate case: std::pow(0, 0) is 1, so the plain formula would give exp(-1/2)
    // at the centre instead of the full centre transmission.
    for (double power : {1.0, 3.0, 0.0, 50.0}) {
        const OwnedOutput a =
            apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, 0.002, power, 0.001, 0.002, 0.36));
        const OwnedOutput s =
            apply(f, element(SmoothShape::SuperGauss, SmoothKind::Screen, 0.002, power, 0.001, 0.002, 0.49));
        // Shifts of 1 mm and 2 mm put the centre on column 9, row 10. The factors are sqrt(0.36) =
        // 0.6 and sqrt(0.49) = 0.7, and the comparison leaves no room for rounding.
        EXPECT_EQ(a.at(10, 9), Complex(0.6 * 0.6, -0.8 * 0.6)) << power;
        EXPECT_EQ(s.at(10, 9), Complex(0.6 * 0.7, -0.8 * 0.7)) << power;
    }
}

TEST(SmoothElement, PowerZeroAndLargePowers) {
    const OwnedField f(kN, kSize, 1e-6, Complex(1, 0));
    // n = 0: P = 1 everywhere but at the centre.
    const OwnedOutput flat = apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, 0.002, 0, 0, 0, 1));
    EXPECT_EQ(flat.at(8, 8), Complex(1, 0));
    // A far sample and the centre's direct neighbour must agree, since at power 0 the distance
    // drops out.
    EXPECT_NEAR(flat.at(0, 3).real(), std::exp(-0.5), 1e-15);
    EXPECT_NEAR(flat.at(8, 9).real(), std::exp(-0.5), 1e-15);
    // Large n: a hard circle of radius w, exp(-1/2) on its rim.
    const OwnedOutput hard = apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, 0.003, 200, 0, 0, 1));
    // (2/3)^400 is about 1e-70, so the exponential is 1 to double precision.
    EXPECT_NEAR(hard.at(8, 10).real(), 1.0, 1e-12);  // r = 2 mm
    // The 400th power magnifies a rounding error in r / w about 400 times, hence a tolerance wider
    // than 1e-15.
    EXPECT_NEAR(hard.at(8, 11).real(), std::exp(-0.5), 1e-12);  // r = w
    // (4/3)^400 is about 1e50, so the exponential underflows to exactly zero.
    EXPECT_EQ(hard.at(8, 12).real(), 0.0);  // r = 4 mm
}

TEST(SmoothElement, ZeroWidth) {
    OwnedField f(kN, kSize, 1e-6, kSample);
    // One sample that differs from the rest shows that a passed sample comes from its own place in
    // the input.
    f.at(3, 4) = Complex(-2, 5);
    // The Gaussians tend to a single open (aperture) or dimmed (screen) centre sample.
    const OwnedOutput ga = apply(f, element(SmoothShape::Gauss, SmoothKind::Aperture, 0, 1, 0, 0, 0.25));
    const OwnedOutput gs = apply(f, element(SmoothShape::Gauss, SmoothKind::Screen, 0, 1, 0, 0, 0.25));
    for (int c = 0; c < kN; ++c)
        for (int r = 0; r < kN; ++r) {
            const bool centre = r == kN / 2 && c == kN / 2;
            EXPECT_EQ(ga.at(r, c), centre ? kSample * 0.5 : Complex(0, 0)) << r << "," << c;
            // Only the dimmed centre is allowed rounding; the samples around it must equal the
            // input.
            if (centre) EXPECT_NEAR(std::abs(gs.at(r, c) - kSample * 0.5), 0.0, 1e-15);
            else EXPECT_EQ(gs.at(r, c), f.in().at(r, c)) << r << "," << c;
        }
    // The super-Gaussian screen passes everything, its aperture acts as w = 1.
    const OwnedOutput ss = apply(f, element(SmoothShape::SuperGauss, SmoothKind::Screen, 0, 2, 0.001, 0, 0));
    // The 1 mm shift puts the element's centre on sample (8, 9). Even there the centre
    // transmission of 0 must have no effect, unlike in the Gaussian screen above.
    for (int k = 0; k < kN * kN; ++k) EXPECT_EQ(ss.samples[k], f.samples[k]);
    const OwnedOutput sa0 = apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, 0, 2, 0.001, 0, 1));
    const OwnedOutput sa1 = apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, 1, 2, 0.001, 0, 1));
    for (int k = 0; k < kN * kN; ++k) EXPECT_EQ(sa0.samples[k], sa1.samples[k]);
}

TEST(SmoothElement, NegativeTransmissionOrWidthGivesNaN) {
    const OwnedField f(kN, kSize, 1e-6, kSample);
    EXPECT_TRUE(std::isnan(apply(f, element(SmoothShape::Gauss, SmoothKind::Aperture, 0.002, 1, 0, 0, -1)).at(3, 3).real()));
    // This must be read at the centre, where 1 - 2 * 1 = -1 goes under the root. At (3, 3) the
    // Gaussian has decayed to about exp(-12.5), and the root would be real.
    EXPECT_TRUE(std::isnan(apply(f, element(SmoothShape::Gauss, SmoothKind::Screen, 0.002, 1, 0, 0, -1)).at(8, 8).real()));
    // With power 2 the plain formula raises r / w to the fourth power, which is finite for a
    // negative width too. NaN for a negative width is therefore a rule of its own.
    EXPECT_TRUE(std::isnan(apply(f, element(SmoothShape::SuperGauss, SmoothKind::Aperture, -0.002, 2, 0, 0, 1)).at(3, 3).real()));
}

TEST(Attenuate, ScalesTheIntensity) {
    OwnedField f(8, 0.008, 1e-6, Complex(0.75, -3));
    // A zero sample must stay zero, whatever the factor.
    f.at(2, 5) = Complex(0, 0);
    OwnedOutput quarter(f.in()), unit(f.in());
    rw::attenuate(f.in(), 0.25, quarter.view);
    rw::attenuate(f.in(), 1, unit.view);
    for (int k = 0; k < 64; ++k) {
        // The intensity factor 0.25 means an amplitude factor of 0.5; halving is exact in binary,
        // so equality can be asked for.
        EXPECT_EQ(quarter.samples[k], f.samples[k] * 0.5);
        EXPECT_EQ(unit.samples[k], f.samples[k]);
    }
}
