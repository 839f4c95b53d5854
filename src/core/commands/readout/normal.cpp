#include "normal.hpp"

#include <cmath>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

// The sum runs in storage order on the calling thread: splitting it into partial sums
// would round differently from the single sum every earlier result was computed with.
double fieldPower(const FieldIn& in) {
    const double spacing = in.params.size / in.n;
    const double cellArea = spacing * spacing;
    const std::size_t count = sampleCount(in.n);
    return withSamples(in, [&](auto samples) {
        double power = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const Complex v = samples[k];
            const double re = v.real(), im = v.imag();
            power += cellArea * (re * re + im * im);
        }
        return power;
    });
}

double normalizeField(const FieldIn& in, FieldOut& out) {
    const double power = fieldPower(in);
    if (power == 0.0) throw Error("Zero beam power");
    const double factor = std::sqrt(1.0 / power);
    withSamples(in, [&](auto samples) {
        forEachSampleBlock(sampleCount(in.n), 0.5, [&](std::size_t begin, std::size_t end) {
            const auto from = samples;
            const double gain = factor;
            Complex* const o = out.samples;
            for (std::size_t k = begin; k < end; ++k) {
                const Complex v = from[k];
                o[k] = Complex(gain * v.real(), gain * v.imag());
            }
        });
    });
    return power;
}

}  // namespace rw
