// Propagation in spherical coordinates: the field follows a converging or diverging
// beam on a grid that scales with it, and the wavefront curvature that the samples lack
// is recorded in the parameter column. Host-free.
#pragma once

#include "field.hpp"

namespace rw {

// The change of coordinates for a lens of focal length f followed by a distance z.
struct SphericalStep {
    double fEff = 0;   // the new lens combined with the incoming curvature, 1/fEff = 1/f + 1/R
    double t = 0;      // z - fEff
    double zEff = 0;   // the distance in scaled coordinates, fEff z / (fEff - z)
    double m = 0;      // grid scale (fEff - z) / fEff; negative beyond the focus
    double newSize = 0;
    double newCurvature = 0;  // 1 / (fEff - z): the distance left to the focus, inverted
};

// R = 1/curvature, or size^2 1e7 / lambda for a flat wavefront; at the focus itself
// (t exactly 0) zEff is `atFocus` instead of the division's infinity.
SphericalStep sphericalStep(double f, double z, const GridParams& in, double atFocus);

// RWLensForvard: the spectral propagation step over zEff (without its constant phase),
// the samples divided by m, turned by 180 degrees about the grid centre when zEff < 0.
// Any f and z. Throws rw::Error or std::bad_alloc when scratch cannot be had.
void lensForvard(double f, double z, const FieldIn& in, FieldOut& out);

}  // namespace rw
