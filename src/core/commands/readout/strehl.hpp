#pragma once

#include "field.hpp"

namespace rw {

// Strehl ratio |sum of samples|^2 / (sum of |samples|)^2: the on-axis far-field intensity
// relative to a field with the same amplitudes and a flat phase. The grid spacing does
// not enter. Throws Error("Zero beam power") when the amplitude sum is exactly 0.
double strehlRatio(const FieldIn& in);

}  // namespace rw
