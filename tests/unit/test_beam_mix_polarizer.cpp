/*
 * Runs the two routines that combine a pair of fields and compares each output sample with the sum
 * written out here: a plain one for the mix, one weighted by cosine and sine for the polarizer.
 * The inputs vary from sample to sample, so a misplaced sample shows. The last test feeds both
 * routines mismatched pairs and compares error texts, which also pins which check comes first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "commands/readout/beam_mix.hpp"
#include "commands/readout/polarizer.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// Only rw::Error becomes text; an exception of another type escapes and fails the calling test.
std::string failure(const std::function<void()>& run) {
    try {
        run();
    } catch (const rw::Error& e) {
        return e.what();
    }
    return "";
}

OwnedField ramp(int n, double size, double lambda, double scale) {
    OwnedField f(n, size, lambda);
    for (std::size_t k = 0; k < f.samples.size(); ++k)
        f.samples[k] = scale * Complex(std::cos(0.1 * k), std::sin(0.3 * k));
    return f;
}

}  // namespace

TEST(BeamMix, AddsSamplesAndAveragesWavelengths) {
    OwnedField a = ramp(8, 0.01, 1e-6, 1.0), b = ramp(8, 0.01, 3e-6, -0.5);
    // The expected count of 2 is 2.7 cut to a whole number; neither b's 9 nor the mean of 5.85 may
    // come through.
    a.params.fftCount = 2.7;
    b.params.fftCount = 9;
    OwnedOutput out(8);
    rw::beamMix(a.in(), b.in(), out.view);
    for (std::size_t k = 0; k < a.samples.size(); ++k)
        EXPECT_EQ(out.samples[k], a.samples[k] + b.samples[k]);
    EXPECT_EQ(out.view.params.size, 0.01);
    EXPECT_DOUBLE_EQ(out.view.params.lambda, 2e-6);
    EXPECT_EQ(out.view.params.n, 8);
    EXPECT_EQ(out.view.params.fftCount, 2.0);
}

TEST(Polarizer, PassesTheComponentAlongItsAxis) {
    const OwnedField fx = ramp(8, 0.01, 1e-6, 1.0), fy = ramp(8, 0.01, 1e-6, 2.0);
    for (double phi : {0.0, 0.3, M_PI / 2, -2.0}) {
        OwnedOutput out(8);
        rw::polarizer(phi, fx.in(), fy.in(), out.view);
        for (std::size_t k = 0; k < fx.samples.size(); ++k)
            EXPECT_NEAR(std::abs(out.samples[k] - (std::cos(phi) * fx.samples[k] + std::sin(phi) * fy.samples[k])),
                        0.0, 1e-15);
    }
    // At angle zero the weights are exactly 1 and 0, so the samples must match without a
    // tolerance.
    OwnedOutput out(8);
    rw::polarizer(0.0, fx.in(), fy.in(), out.view);
    for (std::size_t k = 0; k < fx.samples.size(); ++k) EXPECT_EQ(out.samples[k], fx.samples[k]);
}

TEST(TwoFields, MismatchesInTheirOrder) {
    OwnedField f = ramp(8, 0.01, 1e-6, 1.0);
    OwnedField otherN = ramp(10, 0.01, 1e-6, 1.0);
    // This field differs from f in size, wavelength and curvature at once, so the grid size
    // message proves that size is checked first.
    OwnedField otherSize = ramp(8, 0.02, 2e-6, 1.0);
    otherSize.params.curvature = 1;
    OwnedField otherLambda = ramp(8, 0.01, 2e-6, 1.0);
    // With wavelength and curvature both off, the mix complains of the curvature, as it accepts
    // unequal wavelengths, while the polarizer reports the wavelengths first.
    otherLambda.params.curvature = -3;
    OwnedField curved = ramp(8, 0.01, 1e-6, 1.0);
    curved.params.curvature = 0.5;
    struct Case { const OwnedField* a; const OwnedField* b; const char* mix; const char* polarizer; };
    const Case cases[] = {
        {&f, &otherN, "Unequal grid dimensions.", "Input fields must have equal grid dimensions."},
        {&otherSize, &f, "Input field(s) have unequal grid sizes.", "Input fields must have equal grid sizes."},
        {&f, &otherLambda, "Input field(s) have spherical coordinates (use RWConvert first).",
         "Input fields must have equal wave lengths."},
        {&curved, &f, "Input field(s) have spherical coordinates (use RWConvert first).",
         "One of the input fields has spherical coordinates."},
        {&f, &curved, "Input field(s) have spherical coordinates (use RWConvert first).",
         "One of the input fields has spherical coordinates."},
    };
    for (const Case& c : cases) {
        OwnedOutput out(8);
        EXPECT_EQ(failure([&] { rw::beamMix(c.a->in(), c.b->in(), out.view); }), c.mix);
        EXPECT_EQ(failure([&] { rw::polarizer(0.1, c.a->in(), c.b->in(), out.view); }), c.polarizer);
        // A refused call must leave the output as it was handed over, all zeros.
        for (const Complex& s : out.samples) EXPECT_EQ(s, Complex(0, 0));
    }
}
