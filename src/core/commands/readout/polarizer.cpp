/*
 * Checks that two fields share one grid, then writes the weighted sum of each pair of samples in
 * blocks that may run on worker threads.
 */
#include "polarizer.hpp"

#include <cmath>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

void polarizer(double phi, const FieldIn& fx, const FieldIn& fy, FieldOut& out) {
    // The comparisons are exact, and a mismatch throws before anything is written to out.
    if (fx.n != fy.n) throw Error("Input fields must have equal grid dimensions.");
    if (fx.params.size != fy.params.size) throw Error("Input fields must have equal grid sizes.");
    if (fx.params.lambda != fy.params.lambda) throw Error("Input fields must have equal wave lengths.");
    if (fx.params.curvature != 0.0 || fy.params.curvature != 0.0)
        throw Error("One of the input fields has spherical coordinates.");

    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // The nesting compiles the loop for each pairing, so one field may be real and the other
    // complex.
    withSamples(fx, [&](auto sx) {
        withSamples(fy, [&](auto sy) {
            forEachSampleBlock(sampleCount(fx.n), 0.5, [&](std::size_t begin, std::size_t end) {
                const double c = cosPhi, s = sinPhi;
                const auto xs = sx;
                const auto ys = sy;
                Complex* const o = out.samples;
                for (std::size_t k = begin; k < end; ++k) {
                    const Complex x = xs[k], y = ys[k];
                    o[k] = Complex(c * x.real() + s * y.real(), s * y.imag() + c * x.imag());
                }
            });
        });
    });
    // The fftCount of fy is neither compared nor used.
    out.params = copiedParams(fx.params);
}

}  // namespace rw
