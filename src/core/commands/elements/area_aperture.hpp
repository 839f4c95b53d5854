// A circular aperture whose edge is resolved below the sample spacing: every sample is
// weighted by the fraction of its cell that lies inside the circle.
#pragma once

#include "field.hpp"

namespace rw {

// out = in times the fraction of each sample's cell (side |size|/N, centred on the
// sample) inside the circle of radius |radius| centred at (xShift, yShift): 1 for cells
// wholly inside (the sample copied bit for bit), 0 wholly outside, the exact area share
// (cell area integrals) on the rim. Throws rw::Error for a radius or centre that is not
// finite.
void circularApertureByArea(const FieldIn& in, double radius, double xShift, double yShift, FieldOut& out);

}  // namespace rw
