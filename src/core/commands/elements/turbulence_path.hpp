// A path through turbulence as equal slabs, each with one phase screen at its centre:
// where the screens go, the r0 each slab carries, and the path's figures of merit.
// Host-free.
//
// Cn^2 is a constant or a profile of samples (z, Cn^2) along the path (z from the
// source at 0 to the receiver at L), linear between the samples and constant beyond the
// first and the last; its integrals are taken over 64 Gauss-Legendre nodes per slab
// and per sample interval. With k = 2 pi / lambda:
//   a slab's r0 = (0.423 k^2 int_slab Cn^2 dz)^(-3/5),
//   the plane wave's r0 = (0.423 k^2 int_0^L Cn^2 dz)^(-3/5),
//   the spherical wave's r0 = (0.423 k^2 int_0^L Cn^2 (z/L)^(5/3) dz)^(-3/5),
//   the plane wave's Rytov variance sigma_R^2 = 2.25 k^(7/6) int_0^L Cn^2 (L - z)^(5/6) dz
//     (1.23 Cn^2 k^(7/6) L^(11/6) for a constant),
//   the spherical wave's beta_0^2 = 2.25 k^(7/6) int_0^L Cn^2 (z/L)^(5/6) (L - z)^(5/6) dz
//     (0.496 Cn^2 k^(7/6) L^(11/6)).
#pragma once

#include <vector>

namespace rw {

struct TurbulencePathPlan {
    std::vector<double> screenZ;   // the screens' positions, from the source
    std::vector<double> screenR0;  // the r0 of each slab (Inf for a slab without turbulence)
    std::vector<double> distance;  // the propagations: L/(2m), then L/m between screens, then L/(2m)
    double r0Plane = 0, r0Spherical = 0, rytovPlane = 0, rytovSpherical = 0;
};

// Refuses a path that is not one: L not positive and finite, a screen count that is no
// whole number from 1 to 10000, a wavelength not positive and finite, a constant Cn^2
// that is negative or not finite, a profile whose z do not increase strictly or whose
// Cn^2 are negative or not finite. `profileZ` empty: Cn^2 is the constant cn2[0].
TurbulencePathPlan turbulencePath(double length, const std::vector<double>& profileZ, const std::vector<double>& cn2,
                                  double screens, double lambda);

}  // namespace rw
