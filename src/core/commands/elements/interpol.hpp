// Resampling of a field onto a new square grid, shifted, rotated and magnified, by
// bilinear interpolation between the four input samples around each output point.
#pragma once

#include "field.hpp"

namespace rw {

struct InterpolGeometry {
    double newSize = 0;        // side length of the new grid
    double xShift = 0;         // shift of the picture along x (columns) and y (rows)
    double yShift = 0;
    double angleDegrees = 0;   // rotation from +x towards +y
    double magnification = 1;  // nonzero
};

// Fills `out` (n' x n', zero-filled, n' >= 2) from `in`. Both grids are spaced size/(n - 1)
// with their centre at index n/2. An output sample at (x', y') takes the input value at
// Rot(-angle) ((x', y') - shift) / magnification, divided by the magnification; points
// outside the input grid stay 0. Sets out.params (new size and N). Throws Error("Out of
// Range error.") should rounding place a point outside its cell.
void interpolate(const FieldIn& in, const InterpolGeometry& geometry, FieldOut& out);

}  // namespace rw
