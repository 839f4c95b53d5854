// Return from spherical to normal coordinates. Host-free.
#pragma once

#include "field.hpp"

namespace rw {

// Applies the wavefront that `curvature` stands for: the lens phase with focal length
// 1/curvature (1/curvature is the distance left to the focus, so a positive curvature
// is a converging wave), centred on the grid; then curvature is 0. A field already in
// normal coordinates comes out with its samples unchanged. size and N are kept.
void convertToNormal(const FieldIn& in, FieldOut& out);

}  // namespace rw
