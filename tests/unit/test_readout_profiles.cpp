/*
 * Compares applyProfile with a plain formula for each of its four effects, sample by sample. A
 * profile holds one real value per sample, used as a phase by two effects and as an intensity by
 * the other two. The last test singles out a zero sample, whose phase is a fixed decimal and
 * leaves a visible trace in the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "commands/readout/profile.hpp"
#include "field_fixture.hpp"
#include "sample_phase.hpp"

using rw::Complex;
using rw::ProfileEffect;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// Each effect written plainly with std::polar and the sample phase.
Complex literal(ProfileEffect effect, Complex f, double p) {
    switch (effect) {
        case ProfileEffect::SubstitutePhase: return std::polar(std::sqrt(std::norm(f)), p);
        case ProfileEffect::MultiplyPhase: return f * std::polar(1.0, p);
        case ProfileEffect::SubstituteIntensity:
            // The profile is an intensity, so its root is the new modulus; the phase comes from
            // samplePhase because std::arg would differ on the imaginary axis.
            return std::polar(std::sqrt(p), rw::samplePhase(f.imag(), f.real()));
        case ProfileEffect::MultiplyIntensity: return std::sqrt(p) * f;
    }
    return {};
}

constexpr ProfileEffect kEffects[] = {ProfileEffect::SubstitutePhase, ProfileEffect::MultiplyPhase,
                                      ProfileEffect::SubstituteIntensity,
                                      ProfileEffect::MultiplyIntensity};

}  // namespace

TEST(Profile, EveryEffectAgainstItsFormula) {
    const int n = 12;
    OwnedField f(n);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (Complex& s : f.samples) s = Complex(u(gen), u(gen));
    f.at(0, 0) = 0.0;                 // phase 1.570796327
    f.at(1, 0) = Complex(0.0, -2.0);  // phase 4.712388981
    std::vector<double> profile(rw::sampleCount(n));
    // The intensity effects take a square root, so the values are made non-negative; they reach up
    // to 10.
    for (double& p : profile) p = std::abs(5 * u(gen));
    for (ProfileEffect effect : kEffects) {
        OwnedOutput out(f.in());
        rw::applyProfile(effect, f.in(), profile.data(), out.view);
        for (std::size_t k = 0; k < profile.size(); ++k) {
            const Complex want = literal(effect, f.samples[k], profile[k]);
            EXPECT_NEAR(out.samples[k].real(), want.real(), 1e-14) << int(effect) << " " << k;
            EXPECT_NEAR(out.samples[k].imag(), want.imag(), 1e-14) << int(effect) << " " << k;
        }
    }
}

TEST(Profile, ZeroSampleTakesThePhaseFunctionsDecimal) {
    OwnedField f(8, 0.01, 1e-6, Complex(0, 0));
    std::vector<double> profile(64, 4.0);
    OwnedOutput out(f.in());
    rw::applyProfile(ProfileEffect::SubstituteIntensity, f.in(), profile.data(), out.view);
    // The modulus is sqrt(4) = 2. The decimal lies about 2.05e-10 above pi / 2, so the real part
    // is near -4.1e-10, where an exact pi / 2 would give about 1e-16.
    EXPECT_EQ(out.samples[0].real(), 2.0 * std::cos(1.570796327));
    EXPECT_NEAR(out.samples[0].real(), -4.1e-10, 1e-11);
}
