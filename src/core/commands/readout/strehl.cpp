#include "strehl.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {

// The three sums run in storage order on one thread: partial sums would round
// differently from the single sums every earlier result was computed with.
double strehlRatio(const FieldIn& in) {
    const std::size_t count = sampleCount(in.n);
    double amplitudeSum = 0.0, realSum = 0.0, imagSum = 0.0;
    withSamples(in, [&](auto samples) {
        for (std::size_t k = 0; k < count; ++k) {
            const Complex v = samples[k];
            const double re = v.real(), im = v.imag();
            amplitudeSum += std::sqrt(re * re + im * im);
            realSum += re;
            imagSum += im;
        }
    });
    if (amplitudeSum == 0.0) throw Error("Zero beam power");
    return (realSum * realSum + imagSum * imagSum) / amplitudeSum / amplitudeSum;
}

}  // namespace rw
