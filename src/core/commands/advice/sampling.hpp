// Sampling advice: whether RWForvard, RWFresnel and RWForward (onto the same grid) give a
// trustworthy result for propagating a given field over a given distance, why, and what
// to do otherwise. Host-free: takes the field's samples and returns a plain report.
#pragma once

#include <string>

#include "field.hpp"

namespace rw {

// The default tolerance: a propagator is judged trustworthy when its predicted relative
// L2 error is at most this.
inline constexpr double kSamplingTolerance = 0.03;

// Light beyond the grid's edge, as a fraction of the power, above which the field is
// said to leave the grid.
inline constexpr double kLeavesGridFraction = 1e-4;

// The intensity judgement looks at the brightest samples that hold this share of the
// arriving power.
inline constexpr double kIntensityRegionShare = 0.99;

struct SamplingOptions {
    bool judgeField = false;  // the verdicts follow the field judgement, not the intensity's
    bool periodic = false;    // the field is one period of a periodic object
    double tolerance = kSamplingTolerance;
};

struct PropagatorAdvice {
    bool ok = false;                // the verdict of the judgement chosen
    bool fieldOk = false;           // the whole complex field
    bool intensityOk = false;       // the intensity where the light is
    double predictedError = 0;      // relative L2 error of the field over the grid; NaN when not judged
    double intensityError = 0;      // relative L2 error of the intensity over the brightest 99%; NaN when not judged
    std::string reason;             // one line, for the judgement chosen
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
    double wrappedFraction = 0;   // the part of it RWForvard brings back in from the opposite side
    std::string suggestion;       // what to change, or which propagator to use
    std::string suggestedCall;    // the call to make instead, when there is one
    double suggestedMemory = 0;   // bytes of the fields the suggested call holds at its peak
    double suggestedError = 0;    // the error predicted after following the suggestion
    double suggestedSize = 0;     // grid for RWForvard: the field's own unless a change is suggested
    int suggestedN = 0;
    std::string note;             // what the advice means for a field in spherical coordinates, or of a seam
    std::string judgedBy = "prediction";  // "prediction", "measurement" (hard edges) or "none" (could not measure)
    bool seam = false;            // declared periodic, but the field does not continue across its grid's edges
};

// Throws rw::Error for a distance, grid or sample that is not finite, or a wavelength
// that is not positive. `memoryLimit` (bytes) bounds the grids the report suggests.
SamplingReport adviseSampling(double z, const FieldIn& in, const SamplingOptions& options = {},
                              double memoryLimit = 0);

// The memory a suggestion may use on this machine: half its physical memory.
double usableMemory();

}  // namespace rw
