/*
 * Writes squared magnitudes block by block while noting the peak of each block. When scaling is
 * asked for, those peaks are reduced to one and a second pass multiplies by its reciprocal.
 */
#include "intensity.hpp"

#include <vector>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

void intensity(const FieldIn& in, IntensityScale scale, double* out) {
    const std::size_t count = sampleCount(in.n);
    // The largest value of each block; the largest of those is the field's, whatever
    // order the blocks ran in (a maximum does not round).
    std::vector<double> blockLargest((count + kBlockSamples - 1) / kBlockSamples, 0.0);
    withSamples(in, [&](auto samples) {
        forEachSampleBlock(count, 0.5, [&](std::size_t begin, std::size_t end) {
            const auto from = samples;
            double* const o = out;
            double largest = 0.0;
            for (std::size_t k = begin; k < end; ++k) {
                const Complex v = from[k];
                const double re = v.real(), im = v.imag();
                o[k] = re * re + im * im;
                if (o[k] > largest) largest = o[k];
            }
            // This index relies on blocks starting at multiples of kBlockSamples, so that no two
            // share a slot.
            blockLargest[begin / kBlockSamples] = largest;
        });
    });
    if (scale == IntensityScale::None) return;
    double largest = 0.0;
    for (double b : blockLargest)
        if (b > largest) largest = b;
    // The unscaled intensities are already in out when this throws. NaN never wins a > comparison,
    // so a field of nothing but NaN ends here too.
    if (largest == 0.0) throw Error("Cannot normalize: Zero beam power.");
    const double reciprocal = 1.0 / largest;
    // With a peak of 4, an intensity of 2 becomes 0.5, or 127.5 for To255.
    const bool to255 = scale == IntensityScale::To255;
    forEachSampleBlock(count, 0.3, [&](std::size_t begin, std::size_t end) {
        double* const o = out;
        const double s = reciprocal;
        if (to255) {
            for (std::size_t k = begin; k < end; ++k) o[k] = (o[k] * s) * 255.0;
        } else {
            for (std::size_t k = begin; k < end; ++k) o[k] *= s;
        }
    });
}

}  // namespace rw
