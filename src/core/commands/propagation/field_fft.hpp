#pragma once

#include "field.hpp"

namespace rw {

// Refuses a direction other than exactly 1 (forward) or -1 (inverse).
void checkTransformDirection(double dir);

// Fourier transform of the samples of `in` into `out`: sign `dir`, scaled by N, with the
// centring before the transform when it leaves the sample domain (new fft_count not 0)
// and after it when it returns (new count 0). Stores the new count in out.params.
// Odd N is centred with complex factors so that it round-trips like even N. `in` may
// hold real samples; the centring and the copy read them as they are.
void fieldFFT(double dir, const FieldIn& in, FieldOut& out);

}  // namespace rw
