// Removal of 2 pi jumps from a square phase map, scanning outwards from the centre.
#pragma once

#include <cstddef>

namespace rw {

// The turn the unwrapping adds or subtracts, a decimal slightly above 2 pi.
inline constexpr double kUnwrapTurn = 6.283185308;

// v moved by whole turns of 6.283185308 until it lies within 3.141592654 of `reference`
// (v - reference in [-PI, PI) when v started above, in (-PI, PI) otherwise). Steps one
// turn at a time as far as a few turns, then counts the remaining turns directly, so it
// ends for any value; a non-finite v or reference leaves v unchanged.
double wrapToReference(double v, double reference);

// Unwraps the m x m column-major map `in` into `out` (both m * m values, distinct), then
// multiplies every element by k. Each element is wrapped against the mean of neighbours
// already unwrapped, in square rings around element (m/2, m/2); neighbours that are not
// finite are left out of the mean. Needs m >= 3 (throws Error otherwise); an odd m
// completes its outer ring like the inner ones.
void phaseUnwrap(const double* in, std::size_t m, double k, double* out);

}  // namespace rw
