/*
 * Combines a field with a real n x n profile sample by sample, the profile setting or altering
 * either phase or amplitude. profileMap turns the runtime effect into one Profile instantiation
 * wrapped as a sample map, and applyProfile builds that map and runs it at once. The profile must
 * already match the field's n, since it is indexed with the samples' own k.
 */
#include "profile.hpp"

#include <cmath>

#include "sample_phase.hpp"

namespace rw {
namespace {

bool isPhaseProfile(ProfileEffect effect) {
    return effect == ProfileEffect::SubstitutePhase || effect == ProfileEffect::MultiplyPhase;
}

// One loop per effect, so the choice is made once and not per sample.
template <ProfileEffect effect>
struct Profile {
    const double* values;
    // Covers columns first up to but excluding end, with indices counted from the start of the
    // full arrays: n = 4, first = 1, end = 3 gives k = 4 to 11.
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        const From in = from;
        const double* const profile = values;
        Complex* const out = to;
        const std::size_t begin = std::size_t(first) * n, stop = std::size_t(end) * n;
        for (std::size_t k = begin; k < stop; ++k) {
            // Read whole before out[k] is written, so from and to may be the same array.
            const Complex v = in[k];
            const double re = v.real(), im = v.imag(), p = profile[k];
            if constexpr (effect == ProfileEffect::SubstitutePhase) {
                const double a = std::sqrt(re * re + im * im);
                out[k] = Complex(a * std::cos(p), a * std::sin(p));
            } else if constexpr (effect == ProfileEffect::MultiplyPhase) {
                const double c = std::cos(p), s = std::sin(p);
                out[k] = Complex(c * re - s * im, s * re + c * im);
            } else if constexpr (effect == ProfileEffect::SubstituteIntensity) {
                // The old magnitude is dropped, so even a zero sample receives amplitude sqrt(p),
                // at whatever phase samplePhase gives for it.
                const double phi = samplePhase(im, re), a = std::sqrt(p);
                out[k] = Complex(a * std::cos(phi), a * std::sin(phi));
            } else {
                // Intensity is squared amplitude, hence the root: p = 0.25 halves the sample and
                // quarters its intensity.
                const double a = std::sqrt(p);
                out[k] = Complex(a * re, a * im);
            }
        }
    }
};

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

SampleMapPtr profileMap(ProfileEffect effect, const FieldIn& in, const double* profile) {
    switch (effect) {
        case ProfileEffect::SubstitutePhase:
            return sampleMap(in.n, 15.0, Profile<ProfileEffect::SubstitutePhase>{profile});
        case ProfileEffect::MultiplyPhase:
            return sampleMap(in.n, 15.0, Profile<ProfileEffect::MultiplyPhase>{profile});
        case ProfileEffect::SubstituteIntensity:
            return sampleMap(in.n, 40.0, Profile<ProfileEffect::SubstituteIntensity>{profile});
        case ProfileEffect::MultiplyIntensity:
            // Leaves the switch for the final return, so the function returns a map on every path.
            break;
    }
    return sampleMap(in.n, 1.0, Profile<ProfileEffect::MultiplyIntensity>{profile});
}

void applyProfile(ProfileEffect effect, const FieldIn& in, const double* profile, FieldOut& out) {
    // The temporary map lives until the end of this full expression, hence throughout the run.
    runSampleMap(in, *profileMap(effect, in, profile), out);
}

}  // namespace rw
