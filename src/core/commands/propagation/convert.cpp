/*
 * Brings a field back to normal coordinates by multiplying in the lens phase its curvature stood
 * for, or by a plain copy.
 */
#include "convert.hpp"

#include <cstddef>

#include "lens_phase.hpp"

namespace rw {

void convertToNormal(const FieldIn& in, FieldOut& out) {
    const GridParams& p = in.params;
    withSamples(in, [&](auto samples) {
        if (p.curvature != 0.0) {
            // Zero curvature never reaches this division; a curvature of 0.5 gives f = 2.
            const double f = 1.0 / p.curvature;
            applyLensPhase(samples, out.samples, in.n, p.size, p.lambda, f, 0.0, 0.0);
        } else {
            const std::size_t count = sampleCount(in.n);
            for (std::size_t k = 0; k < count; ++k) out.samples[k] = samples[k];
        }
    });
    out.params.curvature = 0.0;
}

}  // namespace rw
