/*
 * Multiplies each complex sample by one real factor computed from that sample's own intensity, so
 * blocks can be worked on independently.
 */
#include "gain_sheet.hpp"

#include <cmath>

#include "column_blocks.hpp"

namespace rw {

void gainSheet(const FieldIn& in, double isat, double gain, double length, FieldOut& out) {
    const double product = gain * length;
    withSamples(in, [&](auto samples) {
        forEachSampleBlock(sampleCount(in.n), 20.0, [&](std::size_t begin, std::size_t end) {
            const auto from = samples;
            const double saturation = isat, gainLength = product;
            Complex* const o = out.samples;
            for (std::size_t k = begin; k < end; ++k) {
                const Complex v = from[k];
                const double intensity = v.imag() * v.imag() + v.real() * v.real();
                // Isat = 0 needs its own branch, since a dark sample would otherwise give 0 / 0.
                const double amplified =
                    saturation == 0.0
                        ? intensity
                        : intensity * std::exp(gainLength / (1.0 + intensity / saturation));
                // The root turns an intensity ratio into an amplitude factor: for I = Isat and
                // gain L = 2, intensity grows by e and t is about 1.65.
                const double t = intensity == 0.0 ? 0.0 : std::sqrt(amplified / intensity);
                o[k] = Complex(t * v.real(), t * v.imag());
            }
        });
    });
}

}  // namespace rw
