#pragma once

#include "field.hpp"

namespace rw {

// A uniform plane wave of amplitude 1.
void begin(FieldOut& out);

}  // namespace rw
