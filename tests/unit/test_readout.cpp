/*
 * Pins the phase and intensity read-outs to values known in advance, along with two grid helpers.
 * The field tests fill a small OwnedField, pass its in() view and a vector with one double per
 * sample to the routine, then compare entry by entry. Most comparisons are exact, so a change in
 * rounding counts as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands/create/begin.hpp"
#include "commands/readout/intensity.hpp"
#include "commands/readout/phase.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "sample_phase.hpp"

using rw::Complex;
using rw::test::OwnedField;

TEST(SamplePhase, AxisValuesAndQuadrants) {
    struct Case { Complex z; double phase; };
    // On the imaginary axis the phase is a ten-digit decimal, not M_PI / 2, and the negative half
    // gives 4.712388981 rather than a negative angle. Zero, of either sign, counts as the positive
    // half.
    const Case cases[] = {
        {{0, 0}, 1.570796327},  {{0, 1}, 1.570796327},   {{0, -1}, 4.712388981},
        {{0, -0.0}, 1.570796327}, {{-1, 0}, M_PI},       {{1, -1}, -M_PI / 4},
        {{-1, -1e-300}, -M_PI}, {{2, 0}, 0.0},          {{-0.0, 1}, 1.570796327},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rw::samplePhase(c.z.imag(), c.z.real()), c.phase) << c.z;
}

TEST(Phase, KeepsTheSampleLayout) {
    OwnedField f(8, 0.01, 1e-6, Complex(1, 0));
    f.at(2, 5) = Complex(0, -1);
    std::vector<double> out(64, -1);
    rw::phase(f.in(), out.data());
    // Output is stored column by column: row 2, column 5 lands at 5 * 8 + 2 = 42.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(out[c * 8 + r], (r == 2 && c == 5) ? 4.712388981 : 0.0);
}

TEST(Intensity, ScalesToOneAnd255) {
    OwnedField f(8);
    for (int k = 0; k < 64; ++k) f.samples[k] = Complex(0.1 * k, -0.03 * k);
    std::vector<double> raw(64), one(64), byte(64);
    rw::intensity(f.in(), rw::IntensityScale::None, raw.data());
    rw::intensity(f.in(), rw::IntensityScale::ToOne, one.data());
    rw::intensity(f.in(), rw::IntensityScale::To255, byte.data());
    double largest = 0;
    for (int k = 0; k < 64; ++k) {
        EXPECT_DOUBLE_EQ(raw[k], std::norm(f.samples[k]));
        largest = std::max(largest, one[k]);
        EXPECT_LE(one[k], 1.0);
        EXPECT_DOUBLE_EQ(byte[k], one[k] * 255.0);
    }
    // The peak is divided by itself, so it must be exactly 1.
    EXPECT_EQ(largest, 1.0);
}

TEST(Intensity, RefusesToScaleAFieldWithoutPower) {
    OwnedField f(8, 0.01, 1e-6, Complex(0, 0));
    std::vector<double> out(64, -1);
    rw::intensity(f.in(), rw::IntensityScale::None, out.data());
    for (double v : out) EXPECT_EQ(v, 0.0);
    for (auto scale : {rw::IntensityScale::ToOne, rw::IntensityScale::To255}) {
        try {
            rw::intensity(f.in(), scale, out.data());
            ADD_FAILURE() << "no error";
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), "Cannot normalize: Zero beam power.");
        }
    }
}

TEST(Grid, CoordinatesAndParameterCopy) {
    EXPECT_EQ(rw::sampleCoordinate(4, 8, 0.01), 0.0);
    // (7 - 8 / 2) * 0.01 / 8 = 0.00375.
    EXPECT_DOUBLE_EQ(rw::sampleCoordinate(7, 8, 0.01), 0.00375);
    EXPECT_DOUBLE_EQ(rw::sampleCoordinate(0, 8, 0.01), -0.005);
    EXPECT_DOUBLE_EQ(rw::sampleCoordinate(0, 9, 0.009), -0.004);  // odd N: centre at 4
    rw::GridParams p;
    // The count is cut toward zero: 1.5 becomes 1, and -2.7 becomes -2, not -3.
    p.fftCount = 1.5;
    EXPECT_EQ(rw::copiedParams(p).fftCount, 1.0);
    p.fftCount = -2.7;
    EXPECT_EQ(rw::copiedParams(p).fftCount, -2.0);
}
