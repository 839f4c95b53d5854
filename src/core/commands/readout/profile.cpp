/*
 * Replaces or adjusts the phase or amplitude of each sample from a real array of the same layout.
 * applyProfile turns the run-time effect into a template argument, applyEverywhere resolves the
 * sample type and cuts the work into blocks, and applyEach runs one block's loop. Nothing here
 * checks the array's shape.
 */
#include "profile.hpp"

#include <cmath>

#include "column_blocks.hpp"
#include "sample_phase.hpp"

namespace rw {
namespace {

// An effect not listed here gets the intensity wording in both messages.
bool isPhaseProfile(ProfileEffect effect) {
    return effect == ProfileEffect::SubstitutePhase || effect == ProfileEffect::MultiplyPhase;
}

// One loop per effect, so the choice is made once and not per sample.
template <ProfileEffect effect, class Samples>
void applyEach(Samples in, const double* profile, std::size_t begin, std::size_t end,
               Complex* out) {
    for (std::size_t k = begin; k < end; ++k) {
        const Complex v = in[k];
        const double re = v.real(), im = v.imag(), p = profile[k];
        if constexpr (effect == ProfileEffect::SubstitutePhase) {
            // Only the magnitude of the old sample survives: 3 + 4i with p = 0 becomes 5.
            const double a = std::sqrt(re * re + im * im);
            out[k] = Complex(a * std::cos(p), a * std::sin(p));
        } else if constexpr (effect == ProfileEffect::MultiplyPhase) {
            const double c = std::cos(p), s = std::sin(p);
            // The complex product written out, which turns the sample by p and keeps its magnitude
            // up to rounding.
            out[k] = Complex(c * re - s * im, s * re + c * im);
        } else if constexpr (effect == ProfileEffect::SubstituteIntensity) {
            // The profile holds intensity, so p = 9 gives amplitude 3 whatever the old magnitude
            // was.
            const double phi = samplePhase(im, re), a = std::sqrt(p);
            out[k] = Complex(a * std::cos(phi), a * std::sin(phi));
        } else {
            // Scaling by the root multiplies intensity by p: p = 4 doubles the amplitude.
            const double a = std::sqrt(p);
            out[k] = Complex(a * re, a * im);
        }
    }
}

template <ProfileEffect effect>
void applyEverywhere(const FieldIn& in, const double* profile, double costPerSample, FieldOut& out) {
    withSamples(in, [&](auto samples) {
        forEachSampleBlock(sampleCount(in.n), costPerSample, [&](std::size_t begin, std::size_t end) {
            // Passing by value gives the loop local copies of the pointers.
            applyEach<effect>(samples, profile, begin, end, out.samples);
        });
    });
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
    // The costs only steer threading. A new effect needs its own case, or out stays unwritten.
    switch (effect) {
        case ProfileEffect::SubstitutePhase:
            return applyEverywhere<ProfileEffect::SubstitutePhase>(in, profile, 15.0, out);
        case ProfileEffect::MultiplyPhase:
            return applyEverywhere<ProfileEffect::MultiplyPhase>(in, profile, 15.0, out);
        case ProfileEffect::SubstituteIntensity:
            return applyEverywhere<ProfileEffect::SubstituteIntensity>(in, profile, 40.0, out);
        case ProfileEffect::MultiplyIntensity:
            return applyEverywhere<ProfileEffect::MultiplyIntensity>(in, profile, 1.0, out);
    }
}

}  // namespace rw
