/*
 * Writes the squared modulus of every sample to a real array and, when a scale is asked for,
 * rescales it so that the peak becomes 1 or 255. The first pass works in blocks that each record
 * their own maximum. The second pass needs the maximum over all blocks, so it starts only after
 * the first has ended.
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
            double largest = 0.0;
            for (std::size_t k = begin; k < end; ++k) {
                const Complex v = samples[k];
                const double re = v.real(), im = v.imag();
                out[k] = re * re + im * im;
                // A NaN fails this comparison and is left out of the maximum.
                if (out[k] > largest) largest = out[k];
            }
            // Each block writes its own entry, so blocks do not share a maximum; this relies on
            // begin being a multiple of kBlockSamples.
            blockLargest[begin / kBlockSamples] = largest;
        });
    });
    if (scale == IntensityScale::None) return;
    double largest = 0.0;
    for (double b : blockLargest)
        if (b > largest) largest = b;
    if (largest == 0.0) throw Error("Cannot normalize: Zero beam power.");
    const double s = 1.0 / largest;
    const bool to255 = scale == IntensityScale::To255;
    forEachSampleBlock(count, 0.3, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            out[k] *= s;
            if (to255) out[k] *= 255.0;
        }
    });
}

}  // namespace rw
