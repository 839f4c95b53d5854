/*
 * Fills a real array with each sample's phase, in the field's own order, through samplePhase,
 * which takes the imaginary part first.
 */
#include "phase.hpp"

#include "sample_phase.hpp"

namespace rw {

void phase(const FieldIn& in, double* out) {
    const std::size_t count = sampleCount(in.n);
    for (std::size_t k = 0; k < count; ++k)
        out[k] = samplePhase(in.samples[k].imag(), in.samples[k].real());
}

}  // namespace rw
