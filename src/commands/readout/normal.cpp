/*
 * Scales a field to unit power: fieldPower sums squared modulus times cell area, and
 * normalizeField multiplies each sample by one gain and returns the power found before scaling.
 */
#include "normal.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {

double fieldPower(const FieldIn& in) {
    // With a side of size / n, the n by n cells together cover size squared.
    const double spacing = in.params.size / in.n;
    const double cellArea = spacing * spacing;
    const std::size_t count = sampleCount(in.n);
    double power = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double re = in.samples[k].real(), im = in.samples[k].imag();
        power += cellArea * (re * re + im * im);
    }
    return power;
}

double normalizeField(const FieldIn& in, FieldOut& out) {
    const double power = fieldPower(in);
    if (power == 0.0) throw Error("Zero beam power");
    // Power goes with the square of the amplitude, so a power of 4 gives a gain of 0.5.
    const double gain = std::sqrt(1.0 / power);
    const std::size_t count = sampleCount(in.n);
    for (std::size_t k = 0; k < count; ++k)
        out.samples[k] = Complex(gain * in.samples[k].real(), gain * in.samples[k].imag());
    return power;
}

}  // namespace rw
