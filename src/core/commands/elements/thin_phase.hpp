// Thin phase elements: every sample is multiplied by exp(i phi), so the intensity is kept.
#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

inline constexpr const char* kNoSphericalCoordinates =
    "No spherical coordinates allowed. Use RWConvert first";

// Thin lens of focal length f centred at (xShift, yShift); refuses a field held in
// spherical coordinates (nonzero curvature).
void lens(const FieldIn& in, double f, double xShift, double yShift, FieldOut& out);

// Wedge: phi = -k (x tx + y ty), k = 6.283185308 / lambda, pivoting about the grid
// centre. Any curvature is accepted.
void tilt(const FieldIn& in, double tx, double ty, FieldOut& out);

// Axicon of top angle phi (radians) and index n1 centred at (xShift, yShift): the phase
// falls by k theta per unit of distance from the centre, theta = asin(n1 cos(phi / 2) +
// phi / 2 - pi / 2), k = 6.2831852 / lambda. Refuses spherical coordinates.
void axicon(const FieldIn& in, double phi, double n1, double xShift, double yShift,
            FieldOut& out);

// The three as elements (sample_map.hpp), for a command or a fused run of elements; the
// lens and the axicon refuse spherical coordinates here.
SampleMapPtr lensMap(const FieldIn& in, double f, double xShift, double yShift);
SampleMapPtr tiltMap(const FieldIn& in, double tx, double ty);
SampleMapPtr axiconMap(const FieldIn& in, double phi, double n1, double xShift, double yShift);

}  // namespace rw
