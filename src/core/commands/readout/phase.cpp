/*
 * Walks the field in blocks that may run on worker threads, writing each sample's phase to the
 * same index of a plain array of doubles.
 */
#include "phase.hpp"

#include "column_blocks.hpp"
#include "sample_phase.hpp"

namespace rw {

void phase(const FieldIn& in, double* out) {
    withSamples(in, [&](auto samples) {
        forEachSampleBlock(sampleCount(in.n), 20.0, [&](std::size_t begin, std::size_t end) {
            const auto from = samples;
            double* const o = out;
            for (std::size_t k = begin; k < end; ++k) {
                const Complex v = from[k];
                o[k] = samplePhase(v.imag(), v.real());
            }
        });
    });
}

}  // namespace rw
