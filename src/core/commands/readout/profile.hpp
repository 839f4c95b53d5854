#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// What a profile P does to each sample F (P is the profile element at F's position).
enum class ProfileEffect {
    SubstitutePhase,      // |F| (cos P + i sin P)
    MultiplyPhase,        // F (cos P + i sin P)
    SubstituteIntensity,  // sqrt(P) (cos phi + i sin phi), phi the phase of F
    MultiplyIntensity,    // sqrt(P) F
};

// Message for a profile that is not N x N.
const char* profileShapeMessage(ProfileEffect effect);
// Message for a profile that is not a numeric or logical array.
const char* profileKindMessage(ProfileEffect effect);

// Applies `profile` (n * n doubles in the samples' layout) to every sample of `in`.
// Profile values are used as they are: a negative intensity gives NaN samples.
void applyProfile(ProfileEffect effect, const FieldIn& in, const double* profile, FieldOut& out);

// The same as an element (sample_map.hpp); `profile` must outlive it.
SampleMapPtr profileMap(ProfileEffect effect, const FieldIn& in, const double* profile);

}  // namespace rw
