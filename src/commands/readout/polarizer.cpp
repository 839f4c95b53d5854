/*
 * Projects two field components on a direction at angle phi, in radians: each output sample is
 * cos(phi) times x plus sin(phi) times y, so phi = 0 gives fx alone. Samples are paired by index,
 * which is why the grids are compared before the loop runs.
 */
#include "polarizer.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {

void polarizer(double phi, const FieldIn& fx, const FieldIn& fy, FieldOut& out) {
    if (fx.n != fy.n) throw Error("Input fields must have equal grid dimensions.");
    if (fx.params.size != fy.params.size) throw Error("Input fields must have equal grid sizes.");
    if (fx.params.lambda != fy.params.lambda) throw Error("Input fields must have equal wave lengths.");
    if (fx.params.curvature != 0.0 || fy.params.curvature != 0.0)
        throw Error("One of the input fields has spherical coordinates.");

    const double c = std::cos(phi), s = std::sin(phi);
    const std::size_t count = sampleCount(fx.n);
    for (std::size_t k = 0; k < count; ++k) {
        const Complex x = fx.samples[k], y = fy.samples[k];
        out.samples[k] = Complex(c * x.real() + s * y.real(), s * y.imag() + c * x.imag());
    }
    // The checks above made size and wavelength equal in both inputs, so the parameters of fx
    // serve for the result.
    out.params = copiedParams(fx.params);
}

}  // namespace rw
