/*
 * Builds the saturable gain as a per-sample map, which gainSheet runs at once over the field and
 * which a fused run can take up instead; gain and length enter only as their product.
 */
#include "gain_sheet.hpp"

#include <cmath>

namespace rw {
namespace {

// Each sample's own intensity sets its gain: a factor of the sample alone.
struct GainSheet {
    double saturation, gainLength;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        const From src = from;
        const double isat = saturation, product = gainLength;
        Complex* const o = to;
        const std::size_t begin = std::size_t(first) * n, stop = std::size_t(end) * n;
        for (std::size_t k = begin; k < stop; ++k) {
            const Complex v = src[k];
            const double intensity = v.imag() * v.imag() + v.real() * v.real();
            // Isat = 0 is split off to avoid dividing by it. With intensity 1, Isat 1 and product
            // 2 the exponent is 2 / 2 = 1, so amplified is e and t about 1.65.
            const double amplified =
                isat == 0.0 ? intensity : intensity * std::exp(product / (1.0 + intensity / isat));
            // The root turns an intensity ratio into an amplitude factor. Zero intensity,
            // including a square that underflows, would give 0 / 0 and a NaN.
            const double t = intensity == 0.0 ? 0.0 : std::sqrt(amplified / intensity);
            o[k] = Complex(t * v.real(), t * v.imag());
        }
    }
};

}  // namespace

SampleMapPtr gainSheetMap(const FieldIn& in, double isat, double gain, double length) {
    return sampleMap(in.n, 20.0, GainSheet{isat, gain * length});
}

void gainSheet(const FieldIn& in, double isat, double gain, double length, FieldOut& out) {
    runSampleMap(in, *gainSheetMap(in, isat, gain, length), out);
}

}  // namespace rw
