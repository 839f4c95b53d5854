#include "field_fft.hpp"

#include <cmath>

#include "error.hpp"
#include "fft.hpp"

namespace rw {

void checkTransformDirection(double dir) {
    if (dir != 1.0 && dir != -1.0) throw Error("Dir must be 1 (forward transform) or -1 (inverse transform).");
}

void fieldFFT(double dir, const FieldIn& in, FieldOut& out) {
    checkTransformDirection(dir);
    const int sign = dir > 0 ? 1 : -1;
    const double newCount = std::trunc(in.params.fftCount) + sign;
    // Leaving the sample domain the centring comes first, returning to it last.
    fft::transformCentred(in, out.samples, in.n, sign, in.n,
                          newCount != 0 ? fft::Centring::Before : fft::Centring::After);
    out.params.fftCount = newCount;
}

}  // namespace rw
