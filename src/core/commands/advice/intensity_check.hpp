// The intensity judgement of the sampling advice: where the light arrives after a
// distance and how much the intensity there depends on the grid. Host-free.
#pragma once

#include <vector>

#include "field.hpp"
#include "uninitialised.hpp"

namespace rw {

struct IntensityCheck {
    double outside = 0;          // power beyond the grid's edge after z, within twice the grid's width
    double forvardError = 0;     // RWForvard: intensity error over the region from the light that wraps around
    double forwardError = 0;     // RWForward onto the same grid: from its cell factor and spacing
    double fresnelError = 0;     // RWFresnel: the same with its read-out's factor
    // With a refined field only: the relative L2 errors of the complex field over the grid.
    double forvardFieldError = 0, forwardFieldError = 0, fresnelFieldError = 0;
};

// A measurement instead of a prediction: the field on a grid twice as fine (2n x 2n,
// column-major, sample (2r, 2c) at the field's sample (r, c)), whose propagation on that
// grid tells what the field's own grid misses of its detail. It is propagated in place
// and released as soon as its values at the field's samples are had. `periodic`: the
// field is one period of a periodic object, the truth its refined grid's periodic result
// alone.
struct Refinement {
    UninitialisedSamples* samples = nullptr;
    bool periodic = false;
};

// The per-axis transfer functions of RWForward and RWFresnel on the field's periodic
// grid, by unshifted frequency index: the transforms (sign -1) of their kernels, the
// product of the two axes' functions times `scale` being the whole propagator (without
// a constant phase).
struct PropagatorFactors {
    std::vector<Complex> forward, fresnel;
    Complex scale = 1.0;
};

// Those of RWForward onto the same grid and of RWFresnel for a distance z > 0, from
// their cell-integrated kernels (spacing size/(n - 1)), offsets folded onto n points.
PropagatorFactors integratingFactors(int n, double size, double lambda, double z);

// The same in two steps: the kernels folded into `f` (its two vectors of n zeros, had
// beforehand; allocates nothing, so it may run on the pool's threads), then their
// transforms (on the calling thread).
void foldIntegratingKernels(int n, double size, double lambda, double z, PropagatorFactors& f);
void transformIntegratingKernels(PropagatorFactors& f);

// `samples` (n x n, column-major) propagated over z (i) on a grid twice as wide with
// zeros around it, taken as the light's true arrival, and (ii) on the
// field's own periodic grid, where light beyond the edge comes back in from the
// opposite side; and the integrating propagators' results (by `factors`, from
// `spectrum`, the samples' unshifted transform with sign -1, unscaled) against the
// arriving light. Errors are relative L2 errors of the intensity over the brightest
// samples holding `regionShare` of the arriving power. The samples are overwritten
// (their memory serves as scratch). With a refinement the truth is measured: the wide
// grid's arrival plus what the twice finer grid adds to the periodic result (or, for a
// periodic object, the finer grid's periodic result itself), and the field errors are
// filled too.
IntensityCheck checkIntensity(Complex* samples, const Complex* spectrum, int n, double size, double lambda, double z,
                              const PropagatorFactors& factors, double regionShare,
                              const Refinement& refinement = {});

// Marks the brightest samples of `intensity` that together hold `share` of its sum (to
// a sixteenth of the intensity at its edge).
std::vector<char> brightestRegion(const std::vector<double>& intensity, double share);

}  // namespace rw
