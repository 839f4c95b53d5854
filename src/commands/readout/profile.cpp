/*
 * Applies a real array to a field as a phase or an intensity, which either replaces the field's
 * own or multiplies it. applyProfile turns the effect chosen at run time into the matching
 * applyEach loop, while the two message functions supply the error texts for the same effect. The
 * array is not checked here: it must hold sampleCount(in.n) values in the order of the samples.
 */
#include "profile.hpp"

#include <cmath>

#include "sample_phase.hpp"

namespace rw {
namespace {

// An effect not listed here is reported as an intensity by both message functions.
bool isPhaseProfile(ProfileEffect effect) {
    return effect == ProfileEffect::SubstitutePhase || effect == ProfileEffect::MultiplyPhase;
}

// One loop per effect, so the choice is made once and not per sample.
template <ProfileEffect effect>
void applyEach(const Complex* in, const double* profile, std::size_t count, Complex* out) {
    for (std::size_t k = 0; k < count; ++k) {
        // The inputs are read into locals before out[k] is written, so a sample may be overwritten
        // in place.
        const double re = in[k].real(), im = in[k].imag(), p = profile[k];
        if constexpr (effect == ProfileEffect::SubstitutePhase) {
            // The modulus is kept and the old phase dropped: 3 + 4i with p = 0 becomes 5.
            const double a = std::sqrt(re * re + im * im);
            out[k] = Complex(a * std::cos(p), a * std::sin(p));
        } else if constexpr (effect == ProfileEffect::MultiplyPhase) {
            // The product with exp(ip) written out: p is added to the phase and the modulus stays.
            const double c = std::cos(p), s = std::sin(p);
            out[k] = Complex(c * re - s * im, s * re + c * im);
        } else if constexpr (effect == ProfileEffect::SubstituteIntensity) {
            // The profile is an intensity, so the new modulus is its root: p = 9 gives 3. A
            // negative p makes both parts NaN.
            const double phi = samplePhase(im, re), a = std::sqrt(p);
            out[k] = Complex(a * std::cos(phi), a * std::sin(phi));
        } else {
            // Scaling both parts by the root multiplies the intensity by p: 3 + 4i with p = 4
            // becomes 6 + 8i, from 25 to 100.
            const double a = std::sqrt(p);
            out[k] = Complex(a * re, a * im);
        }
    }
}

}  // namespace

const char* profileShapeMessage(ProfileEffect effect) {
    return isPhaseProfile(effect)
               ? "Input phase array must be square and must have equal dimensions as the input field."
               : "Input intensity array must be square and must have equal dimensions as the input field.";
}

const char* profileKindMessage(ProfileEffect effect) {
    return isPhaseProfile(effect) ? "Input phase array must be a numeric array."
                                  : "Input intensity array must be a numeric array.";
}

void applyProfile(ProfileEffect effect, const FieldIn& in, const double* profile, FieldOut& out) {
    const std::size_t count = sampleCount(in.n);
    switch (effect) {
        case ProfileEffect::SubstitutePhase:
            return applyEach<ProfileEffect::SubstitutePhase>(in.samples, profile, count, out.samples);
        case ProfileEffect::MultiplyPhase:
            return applyEach<ProfileEffect::MultiplyPhase>(in.samples, profile, count, out.samples);
        case ProfileEffect::SubstituteIntensity:
            return applyEach<ProfileEffect::SubstituteIntensity>(in.samples, profile, count, out.samples);
        case ProfileEffect::MultiplyIntensity:
            return applyEach<ProfileEffect::MultiplyIntensity>(in.samples, profile, count, out.samples);
    }
}

}  // namespace rw
