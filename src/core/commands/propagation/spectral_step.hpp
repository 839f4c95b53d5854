// The propagation step of the spectral method, shared by the commands that propagate a
// field through free space on a fixed grid.
#pragma once

#include "field.hpp"
#include "sample_map.hpp"
#include "sample_source.hpp"

namespace rw {

// The value used for 2 pi by the spectral propagation (8.2e-10 above 2 pi).
inline constexpr double kTwoPiSpectral = 6.283185308;

// out = factor * (the n x n samples `in` propagated over z by the Fresnel transfer
// function exp(-i pi lambda z (fx^2 + fy^2)) on a grid of side `size`), with the phase
// of every coefficient reduced modulo one turn as
//     w = (fx^2 + fy^2) * (|z| * lambda * 0.5),  phi = (trunc(w) - w) * 6.283185308,
// fx, fy = (index - n/2) / size on the centred spectrum. Any n, odd or even. `in`, real
// or complex, is only read and may be `out`; `fused` elements go before and after it in
// its first and last passes. Throws rw::Error when the transform fails.
void spectralStep(const SampleSource& in, Complex* out, int n, double size, double lambda, double z, Complex factor,
                  FusedMaps fused = {});

}  // namespace rw
