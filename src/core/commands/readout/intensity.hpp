#pragma once

#include "field.hpp"

namespace rw {

enum class IntensityScale { None = 0, ToOne = 1, To255 = 2 };

// |sample|^2 of every sample into `out` (n * n values, the samples' layout), scaled so
// the largest is 1 or 255 when asked. Throws Error on a field without power when scaling.
void intensity(const FieldIn& in, IntensityScale scale, double* out);

}  // namespace rw
