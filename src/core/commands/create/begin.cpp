/*
 * Sets every sample to 1 + 0i, overwriting whatever was there.
 */
#include "begin.hpp"

#include <algorithm>

namespace rw {

void begin(FieldOut& out) {
    std::fill(out.samples, out.samples + sampleCount(out.n), Complex(1.0, 0.0));
}

}  // namespace rw
