#pragma once

#include "field.hpp"

namespace rw {

// Propagates `in` over z (any sign) by the spectral method into `out` (same grid), with
// the constant phase exp(i 6.283185308 |z| / lambda). Throws rw::Error on failure.
void forvard(double z, const FieldIn& in, FieldOut& out);

}  // namespace rw
