// Phase of one sample from its imaginary and real parts. On the imaginary axis it
// answers the fixed decimals below rather than atan2's values, and +3pi/2 (not -pi/2)
// for a negative imaginary sample: read-out pictures and stored scripts rely on these.
#pragma once

#include <cmath>

namespace rw {

inline double samplePhase(double imag, double real) {
    if (real != 0.0) return std::atan2(imag, real);
    return imag >= 0.0 ? 1.570796327 : 4.712388981;
}

}  // namespace rw
