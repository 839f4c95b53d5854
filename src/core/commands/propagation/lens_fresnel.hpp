// RWLensFresnel: propagation in spherical coordinates by the convolution step. Host-free.
#pragma once

#include "field.hpp"

namespace rw {

inline constexpr const char* kBehindTheFocus =
    "Cannot propagate behind the focus in RWLensFresnel (use RWLensForvard).";

// RWLensFresnel: the convolution step over zEff, the samples divided by m. Requires
// z > 0 (the caller checks); refuses zEff <= 0 (at or behind the focus) with
// kBehindTheFocus before any work.
void lensFresnel(double f, double z, const FieldIn& in, FieldOut& out);

}  // namespace rw
