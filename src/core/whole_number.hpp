// Whole-number arguments arrive as doubles and are truncated toward zero. Values
// outside the integer range (and NaN) must not reach a cast, which would be undefined.
#pragma once

#include <cmath>

namespace rw {

// Truncation toward zero, saturating at +-2^62 (even, so a huge value is never
// mistaken for an odd one); NaN becomes 0.
inline long long truncateToWhole(double x) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (std::isnan(x)) return 0;
    if (x >= kLimit) return 4611686018427387904LL;
    if (x <= -kLimit) return -4611686018427387904LL;
    return static_cast<long long>(x);
}

}  // namespace rw
