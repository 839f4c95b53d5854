#pragma once

#include "field.hpp"

namespace rw {

// Power of a field: the sum of |sample|^2 times the area of one grid cell, (size/N)^2.
// Each term is scaled by the cell area before it is added, in storage order.
double fieldPower(const FieldIn& in);

// Writes in / sqrt(power) into `out`, a field of unit power, and returns the power it
// divided out. Throws Error("Zero beam power") when the power is exactly 0.
double normalizeField(const FieldIn& in, FieldOut& out);

}  // namespace rw
