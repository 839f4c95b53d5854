// Combinations of two fields on one grid: superposition and a linear polariser.
#pragma once

#include "field.hpp"

namespace rw {

// out = a + b, sample by sample. The fields must share N, size and normal coordinates;
// the result carries the mean of their wavelengths and the fft_count of `a`.
// Throws Error with the user's message for a mismatch, before writing anything.
void beamMix(const FieldIn& a, const FieldIn& b, FieldOut& out);

}  // namespace rw
