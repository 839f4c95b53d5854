// Sampling advice: whether RWForvard, RWFresnel and RWForward (onto the same grid) give a
// trustworthy result for propagating a given field over a given distance, and why.
// Host-free: takes the field's samples and returns a plain report.
#pragma once

#include <string>

#include "field.hpp"

namespace rw {

// A propagator is judged trustworthy when its predicted relative L2 error over the grid
// is at most this.
inline constexpr double kSamplingTolerance = 0.03;

// Light beyond the grid's edge, as a fraction of the power, above which the field is
// said to leave the grid.
inline constexpr double kLeavesGridFraction = 1e-4;

struct PropagatorAdvice {
    bool ok = false;
    double predictedError = 0;  // relative L2 error over the grid; NaN when not judged
    std::string reason;         // one line
};

struct SamplingReport {
    double spacing = 0;           // size / N
    double criticalDistance = 0;  // N spacing^2 / lambda
    PropagatorAdvice forvard, fresnel, forward;
    bool leavesGrid = false;
    double extent = 0;            // half-width of the centred square holding 99.9% of the power
    double predictedExtent = 0;   // the same after the distance, from the field's spectrum
    double bandwidth = 0;         // largest spatial frequency (either axis) among 99.9% of the power
    double focusDistance = 0;     // distance to the focus of a converging beam (< 0: diverging, Inf: flat)
    double lostFraction = 0;      // power predicted beyond the grid's edge after the distance
    std::string suggestion;       // what to change, or which propagator to use
    double suggestedSize = 0;     // grid for RWForvard: the field's own unless a change is suggested
    int suggestedN = 0;
    std::string note;             // what the advice means for a field in spherical coordinates
};

// Throws rw::Error for a distance, grid or sample that is not finite, or a wavelength
// that is not positive.
SamplingReport adviseSampling(double z, const FieldIn& in);

}  // namespace rw
