#pragma once

#include "field.hpp"

namespace rw {

// Phase of every sample into `out` (n * n values, the samples' layout).
void phase(const FieldIn& in, double* out);

}  // namespace rw
