/*
 * Runs a centred 2D transform on a field and keeps a signed count of the transforms applied, up
 * one for forward and down one for inverse. The new count decides the order: centring goes before
 * the transform, or after it when the count returns to zero.
 */
#include "field_fft.hpp"

#include <cmath>
#include <cstring>

#include "checkerboard.hpp"
#include "error.hpp"
#include "fft.hpp"

namespace rw {

void checkTransformDirection(double dir) {
    if (dir != 1.0 && dir != -1.0) throw Error("Dir must be 1 (forward transform) or -1 (inverse transform).");
}

void fieldFFT(double dir, const FieldIn& in, FieldOut& out) {
    checkTransformDirection(dir);
    const int sign = dir > 0 ? 1 : -1;
    const int n = in.n;
    // A stored 1 with dir -1 gives 0 and centres last; a stored 0 with dir -1 gives -1 and centres
    // first.
    const double newCount = std::trunc(in.params.fftCount) + sign;
    if (newCount != 0) {
        applyCentring(in.samples, out.samples, n, sign);
        fft::transform2d(out.samples, n, sign, n);
    } else {
        std::memcpy(out.samples, in.samples, sampleCount(n) * sizeof(Complex));
        fft::transform2d(out.samples, n, sign, n);
        applyCentring(out.samples, n, sign);
    }
    out.params.fftCount = newCount;
}

}  // namespace rw
