/*
 * Multiplies each sample by a real factor that saturates with its own intensity, so the phase is
 * kept.
 */
#include "gain_sheet.hpp"

#include <cmath>

namespace rw {

void gainSheet(const FieldIn& in, double saturation, double gain, double length, FieldOut& out) {
    const double gainLength = gain * length;
    const std::size_t count = sampleCount(in.n);
    for (std::size_t k = 0; k < count; ++k) {
        const Complex v = in.samples[k];
        const double intensity = v.imag() * v.imag() + v.real() * v.real();
        // Zero saturation means no gain and avoids a division by zero. With intensity equal to
        // saturation and gainLength 2, the intensity grows by e.
        const double amplified =
            saturation == 0.0 ? intensity
                              : intensity * std::exp(gainLength / (1.0 + intensity / saturation));
        // A dark sample stays zero instead of giving 0 / 0.
        const double t = intensity == 0.0 ? 0.0 : std::sqrt(amplified / intensity);
        out.samples[k] = Complex(t * v.real(), t * v.imag());
    }
}

}  // namespace rw
