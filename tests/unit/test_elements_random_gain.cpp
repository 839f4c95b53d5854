// The seeded generator, the random screens built on it, and the saturable gain sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/elements/gain_sheet.hpp"
#include "commands/elements/random_screen.hpp"
#include "field_fixture.hpp"
#include "random.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// A field of varied moduli and phases, so that kept phases and moduli show.
OwnedField variedField(int n) {
    // The moduli start at 0.5 and rise by 0.01 per sample, to 3.05 for n = 16. None is zero, so
    // the tests can divide an output by its input and read phases everywhere.
    OwnedField f(n);
    for (std::size_t k = 0; k < f.samples.size(); ++k)
        f.samples[k] = std::polar(0.5 + 0.01 * k, 0.37 * k - 2.0);
    return f;
}

}  // namespace

TEST(RandomGenerator, KnownSequencesAndSeedReduction) {
    struct Case { long long seed; std::vector<int> first; };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {-1, {35, 29739, 3374, 11141, 31308}},          // -1 is 2^32 - 1
        {4294967297LL, {41, 18467, 6334, 26500, 19169}},  // 2^32 + 1 is 1
    };
    for (const Case& c : cases) {
        // Each case gets a fresh generator, so the expected values are its first draws in order.
        // The seed is reduced modulo 2^32 before it gets there.
        rw::RandomGenerator g(rw::seedFromWhole(c.seed));
        for (int expected : c.first) EXPECT_EQ(g.next(), expected) << "seed " << c.seed;
    }
}

TEST(RandomGenerator, CoversZeroTo32767) {
    rw::RandomGenerator g(12345);
    // Both start values lie outside the generator's range, so the first draw replaces them.
    int lo = 1 << 30, hi = -1;
    // A million draws over 32768 possible values is about 30 per value, enough for both ends to
    // turn up; the fixed seed makes the outcome repeatable.
    for (int k = 0; k < 1000000; ++k) {
        const int d = g.next();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, rw::RandomGenerator::kMax);
}

TEST(RandomPhase, DrawsGoToSamplesInStorageOrder) {
    // Seed 1 draws 41 first (row 0, column 0) and 26962 ninth (row 0, column 1 for N = 8).
    OwnedField f(8);
    OwnedOutput out(f.in());
    rw::randomPhase(f.in(), 1, 2, out.view);
    // The added phase is (draw / 32767 - 1/2) * maxPhase: (41 / 32767 - 0.5) * 2 = -0.9975.
    // Reading it straight from std::arg relies on an input of phase zero.
    EXPECT_NEAR(std::arg(out.at(0, 0)), -0.9974974822229682, 1e-15);
    EXPECT_NEAR(std::arg(out.at(0, 1)), 0.6456801049836727, 1e-15);
    // The second draw goes to row 1 of column 0, because storage runs down the columns.
    EXPECT_NEAR(std::arg(out.at(1, 0)), (18467 / 32767.0 - 0.5) * 2, 1e-12);
}

TEST(RandomPhase, KeepsModuliAndBoundsTheAddedPhase) {
    const OwnedField f = variedField(16);
    // The limit 6 keeps the added phase within 3 rad, below pi, so std::arg reads it without
    // wrapping; 7 would reach 3.5 rad.
    for (long long maxPhase : {0LL, 1LL, 2LL, 3LL, 6LL}) {
        OwnedOutput out(f.in());
        rw::randomPhase(f.in(), 99, maxPhase, out.view);
        double largest = 0;
        for (std::size_t k = 0; k < f.samples.size(); ++k) {
            EXPECT_NEAR(std::abs(out.samples[k]), std::abs(f.samples[k]), 1e-15);
            // The quotient cancels the input's own phase and leaves the added one.
            const double added = std::arg(out.samples[k] / f.samples[k]);
            EXPECT_LE(std::abs(added), maxPhase / 2.0 + 1e-12);
            largest = std::max(largest, std::abs(added));
            if (maxPhase == 0) {
                EXPECT_EQ(out.samples[k], f.samples[k]);
            }
        }
        if (maxPhase > 0) {
            // The bound is nine tenths of the half-range maxPhase / 2. If the draws are spread
            // evenly, 256 samples all falling short of it has odds of about 0.9^256, or 2e-12.
            EXPECT_GT(largest, 0.45 * maxPhase);  // the spread is used
        }
    }
}

TEST(RandomIntensity, ScalesModuliByDrawsAndKeepsPhases) {
    const OwnedField f = variedField(16);
    OwnedOutput out(f.in());
    rw::randomIntensity(f.in(), 1, out.view);
    // The first draw for seed 1 is 41, and 41 / 32767 = 0.00125: the draw scales the modulus, not
    // the intensity.
    EXPECT_DOUBLE_EQ(std::abs(out.samples[0]) / std::abs(f.samples[0]), 0.0012512588885158849);
    for (std::size_t k = 0; k < f.samples.size(); ++k) {
        EXPECT_LE(std::abs(out.samples[k]), std::abs(f.samples[k]));
        // A draw of 0 blackens the sample, and a zero has no phase to compare.
        if (out.samples[k] != Complex(0, 0)) {
            EXPECT_NEAR(std::arg(out.samples[k]), std::arg(f.samples[k]), 1e-12);
        }
    }
}

TEST(RandomScreens, SameSeedSameScreenOtherSeedOther) {
    const OwnedField f = variedField(16);
    OwnedOutput a(f.in()), b(f.in()), c(f.in()), d(f.in()), e(f.in()), g(f.in());
    rw::randomPhase(f.in(), 7, 3, a.view);
    rw::randomPhase(f.in(), 7, 3, b.view);
    rw::randomPhase(f.in(), 8, 3, c.view);
    rw::randomIntensity(f.in(), 7, d.view);
    rw::randomIntensity(f.in(), 7, e.view);
    rw::randomIntensity(f.in(), 8, g.view);
    EXPECT_EQ(a.samples, b.samples);
    // Whole arrays are compared, so a single differing sample is enough to tell two seeds apart.
    EXPECT_NE(a.samples, c.samples);
    EXPECT_EQ(d.samples, e.samples);
    EXPECT_NE(d.samples, g.samples);
}

TEST(Gain, SaturationLawAgainstHandValues) {
    // Isat = 2, gain * L = 1: t = exp(1 / (2 (1 + I / 2))).
    OwnedField f(8, 0.01, 1e-6, Complex(0, 0));
    f.at(0, 0) = Complex(1, 1);   // I = 2 = Isat: t = exp(1/4)
    f.at(3, 5) = Complex(3, -4);  // I = 25: t = exp(1/27)
    f.at(7, 7) = Complex(1e-8, 0);  // weak: t -> exp(1/2)
    OwnedOutput out(f.in());
    // The arguments after the field are Isat, gain and length; 0.5 * 2.0 gives the product 1 used
    // in the hand values.
    rw::gainSheet(f.in(), 2.0, 0.5, 2.0, out.view);
    EXPECT_NEAR(std::abs(out.at(0, 0) - Complex(1, 1) * 1.2840254166877414), 0, 1e-15);
    EXPECT_NEAR(std::abs(out.at(3, 5) - Complex(3, -4) * 1.0377314546247354), 0, 1e-14);
    EXPECT_NEAR(out.at(7, 7).real() / 1e-8, std::exp(0.5), 1e-14);
    EXPECT_EQ(out.at(1, 1), Complex(0, 0));  // zero samples stay zero
}

TEST(Gain, SmallSignalAndSaturatedLimits) {
    OwnedField weak(8, 0.01, 1e-6, Complex(3e-4, -4e-4));  // I = 2.5e-7 << Isat
    OwnedOutput out(weak.in());
    rw::gainSheet(weak.in(), 1.0, std::log(4.0), 1.0, out.view);
    // The small-signal factor is exp(ln 4 / 2) = 2. The remaining saturation, I / Isat = 2.5e-7,
    // lowers it by about 3.5e-7, which the tolerance of 1e-6 covers.
    for (const Complex& v : out.samples) EXPECT_NEAR(std::abs(v / weak.samples[0] - 2.0), 0, 1e-6);

    OwnedField atSat(8, 0.01, 1e-6, Complex(0.6, 0.8));  // I = 1 = Isat: intensity doubles
    OwnedOutput out2(atSat.in());
    rw::gainSheet(atSat.in(), 1.0, std::log(4.0), 1.0, out2.view);
    // At I = Isat the exponent halves: exp(ln 4 / 4) = sqrt(2) in amplitude, 2 in intensity.
    for (const Complex& v : out2.samples) EXPECT_NEAR(std::norm(v), 2.0, 1e-14);
}

TEST(Gain, NeutralSettingsLeaveTheFieldAndLossShrinksIt) {
    const OwnedField f = variedField(8);
    struct Case { double isat, gain, length; };
    // Zero gain and zero length make the exponent zero. Isat = 0 counts as full saturation, so
    // there too the field must come back unchanged.
    const Case neutral[] = {{1.0, 0.0, 3.0}, {1.0, 2.0, 0.0}, {0.0, 2.0, 3.0}};
    for (const Case& c : neutral) {
        OwnedOutput out(f.in());
        rw::gainSheet(f.in(), c.isat, c.gain, c.length, out.view);
        EXPECT_EQ(out.samples, f.samples) << c.isat << " " << c.gain << " " << c.length;
    }
    OwnedOutput loss(f.in());
    // Negative gain saturates as well. The strongest sample, modulus 1.13, has I / Isat of about
    // 2.6 and still shrinks by a factor of about 0.87, so the strict comparison holds for the
    // whole field.
    rw::gainSheet(f.in(), 0.5, -1.0, 1.0, loss.view);
    for (std::size_t k = 0; k < f.samples.size(); ++k) {
        EXPECT_LT(std::abs(loss.samples[k]), std::abs(f.samples[k]));
        EXPECT_NEAR(std::arg(loss.samples[k]), std::arg(f.samples[k]), 1e-12);
    }
}
