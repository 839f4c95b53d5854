#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// Propagates `in` over z (any sign) by the spectral method into `out` (same grid), with
// the constant phase exp(i 6.283185308 |z| / lambda), with `fused` elements applied to
// the input before it and to the result after it. Throws rw::Error on failure.
void forvard(double z, const FieldIn& in, FieldOut& out, FusedMaps fused = {});

}  // namespace rw
