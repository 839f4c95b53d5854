#include "convert.hpp"

#include <algorithm>

#include "lens_phase.hpp"

namespace rw {

void convertToNormal(const FieldIn& in, FieldOut& out) {
    const GridParams& p = in.params;
    if (p.curvature != 0.0) {
        const double f = 1.0 / p.curvature;
        applyLensPhase(in.samples, out.samples, in.n, p.size, p.lambda, f, 0.0, 0.0);
    } else {
        std::copy(in.samples, in.samples + sampleCount(in.n), out.samples);
    }
    out.params.curvature = 0.0;
}

}  // namespace rw
