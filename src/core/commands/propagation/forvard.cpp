/*
 * Computes a distance's constant phase and passes it to a single spectral step.
 */
#include "forvard.hpp"

#include <cmath>

#include "spectral_step.hpp"

namespace rw {

void forvard(double z, const FieldIn& in, FieldOut& out, FusedMaps fused) {
    // Equal for z and -z; the sign acts only inside spectralStep.
    const double p = std::fabs(z) * kTwoPiSpectral / in.params.lambda;
    spectralStep(in, out.samples, in.n, in.params.size, in.params.lambda, z,
                 Complex(std::cos(p), std::sin(p)), fused);
}

}  // namespace rw
