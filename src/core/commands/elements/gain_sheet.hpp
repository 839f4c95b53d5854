#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// A thin saturable gain sheet: each sample's intensity I becomes
// I exp(gain L / (1 + I / Isat)); the phase is kept. Isat = 0 leaves the field as it is
// (fully saturated), and a zero sample stays zero.
void gainSheet(const FieldIn& in, double saturation, double gain, double length, FieldOut& out);

// The same as an element (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr gainSheetMap(const FieldIn& in, double saturation, double gain, double length);

}  // namespace rw
