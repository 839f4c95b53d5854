#pragma once

#include "field.hpp"

namespace rw {

// The component of a polarised beam (horizontal part fx, vertical part fy) passed by a
// linear polariser at angle phi (radians, from the horizontal): cos(phi) fx + sin(phi) fy.
// The fields must share N, size and wavelength and be in normal coordinates; the result
// carries the parameters of fx. Throws Error with the user's message for a mismatch.
void polarizer(double phi, const FieldIn& fx, const FieldIn& fy, FieldOut& out);

}  // namespace rw
