// Encircled energy: the fraction of a field's power within circles about a point. Within
// the largest circle the grid holds, the exact energy of the band-limited (trigonometric)
// interpolant of the intensity samples, from their spectrum; beyond it, every cell of the
// grid (a square of side size/N about its sample) counted by the exact area of its
// intersection with the disc. Host-free.
#pragma once

#include <cstddef>
#include <vector>

#include "field.hpp"

namespace rw {

// The default radii: 0, spacing, 2 spacing, ..., size/2 (N/2 + 1 radii, spacing size/N).
std::vector<double> defaultRadii(const GridParams& p);

// out[k] = power within radius radii[k] of (x0, y0) over the power of the grid, for
// `count` radii (0 <= radius, +Inf allowed); x0 and y0 finite. Throws rw::Error for a
// bad radius or centre, a field in the spectral domain, a grid of zero or non-finite
// size or a field without light. Radii are shared out among threads; each is computed
// alone, so the results do not depend on the thread count.
void encircledEnergy(const FieldIn& in, const double* radii, std::size_t count, double x0, double y0, double* out);

// out[k] = a radius within which the fraction fractions[k] (0 .. 1) of the power lies, about
// (x0, y0): where the encircled energy reaches it, by bisection to the rounding of the
// radius (the only such radius when the energy grows with it, as for a focus). The same
// failures as encircledEnergy, and rw::Error for a fraction outside [0, 1].
void radiiHolding(const FieldIn& in, const double* fractions, std::size_t count, double x0, double y0, double* out);

// Area of the intersection of the disc of radius rho about the origin with the
// rectangle [xa, xb] x [ya, yb] (xa <= xb, ya <= yb).
double discRectangleArea(double rho, double xa, double xb, double ya, double yb);

}  // namespace rw
