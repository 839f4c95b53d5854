/*
 * Computes the Strehl ratio of a complex field as the squared modulus of the sample sum over the
 * squared sum of the sample moduli, so a common phase factor cancels.
 */
#include "strehl.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {

double strehlRatio(const FieldIn& in) {
    const std::size_t count = sampleCount(in.n);
    double amplitudeSum = 0.0, realSum = 0.0, imagSum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double re = in.samples[k].real(), im = in.samples[k].imag();
        amplitudeSum += std::sqrt(re * re + im * im);
        realSum += re;
        imagSum += im;
    }
    // An all-zero field would otherwise give 0/0, a NaN, in the return below.
    if (amplitudeSum == 0.0) throw Error("Zero beam power");
    // Equal phases give 1. Samples 1 and i give sums 1 and 1 with amplitude sum 2, so (1 + 1) / 2
    // / 2 = 0.5.
    return (realSum * realSum + imagSum * imagSum) / amplitudeSum / amplitudeSum;
}

}  // namespace rw
