#include "intensity.hpp"

#include "error.hpp"

namespace rw {

void intensity(const FieldIn& in, IntensityScale scale, double* out) {
    const std::size_t count = sampleCount(in.n);
    double largest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double re = in.samples[k].real(), im = in.samples[k].imag();
        out[k] = re * re + im * im;
        if (out[k] > largest) largest = out[k];
    }
    if (scale == IntensityScale::None) return;
    if (largest == 0.0) throw Error("Cannot normalize: Zero beam power.");
    const double s = 1.0 / largest;
    for (std::size_t k = 0; k < count; ++k) {
        out[k] *= s;
        if (scale == IntensityScale::To255) out[k] *= 255.0;
    }
}

}  // namespace rw
