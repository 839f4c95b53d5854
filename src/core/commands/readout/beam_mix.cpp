/*
 * Superposes two fields coherently: once the grids are found to match, complex amplitudes are
 * added and the result's parameters filled in.
 */
#include "beam_mix.hpp"

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

void beamMix(const FieldIn& a, const FieldIn& b, FieldOut& out) {
    if (a.n != b.n) throw Error("Unequal grid dimensions.");
    // An exact comparison: sides that differ by one rounding step are refused.
    if (a.params.size != b.params.size) throw Error("Input field(s) have unequal grid sizes.");
    if (a.params.curvature != 0.0 || b.params.curvature != 0.0)
        throw Error("Input field(s) have spherical coordinates (use RWConvert first).");

    // The nested visits give the loop a concrete sample type for each operand, whichever pairing
    // arrives.
    withSamples(a, [&](auto sa) {
        withSamples(b, [&](auto sb) {
            forEachSampleBlock(sampleCount(a.n), 0.5, [&](std::size_t begin, std::size_t end) {
                const auto first = sa;
                const auto second = sb;
                Complex* const o = out.samples;
                for (std::size_t k = begin; k < end; ++k) o[k] = first[k] + second[k];
            });
        });
    });

    out.params.size = a.params.size;
    // Wavelengths are not required to match; 1.0 and 3.0 give 2.0.
    out.params.lambda = (b.params.lambda + a.params.lambda) * 0.5;
    out.params.n = a.n;
    out.params.curvature = 0.0;
    out.params.fftCount = copiedParams(a.params).fftCount;
}

}  // namespace rw
