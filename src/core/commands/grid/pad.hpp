// A field moved onto a larger or smaller grid of the same spacing. Host-free.
#pragma once

#include "field.hpp"

namespace rw {

// The grid size of a field of n samples per side padded or cropped to n2 samples:
// the spacing size/n is kept.
inline double paddedSize(double size, int n, int n2) { return size * n2 / n; }

// Copies the input's samples onto the output's grid (out.n samples per side, zero-filled
// on entry) so that the input's centre sample (row and column N/2) lands on the output's
// centre sample: zeros around the input when the output is larger, the central part of
// the input when it is smaller. Samples are copied exactly.
void padField(const FieldIn& in, FieldOut& out);

}  // namespace rw
