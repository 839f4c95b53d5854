#pragma once

#include <cstddef>

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// Adds sum over j of c[j - 1] Z_j (Noll's terms, unit rms over the disc) to the phase of
// every sample within `radius` of the grid's centre (x^2 + y^2 <= radius^2, the rim
// included); the other samples are copied unchanged.
void zernikeSeries(const FieldIn& in, const double* c, std::size_t count, double radius, FieldOut& out);

// The same as an element (sample_map.hpp); it keeps a copy of the coefficients.
SampleMapPtr zernikeSeriesMap(const FieldIn& in, const double* c, std::size_t count, double radius);

}  // namespace rw
