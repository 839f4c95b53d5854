#include "pad.hpp"

#include <algorithm>

namespace rw {

void padField(const FieldIn& in, FieldOut& out) {
    const int n = in.n, n2 = out.n;
    // Output index j holds input index j + offset on both axes.
    const int offset = n / 2 - n2 / 2;
    const int first = std::max(0, -offset), last = std::min(n2, n - offset);  // output range [first, last)
    withSamples(in, [&](const auto& samples) {
        for (int c = first; c < last; ++c)
            for (int r = first; r < last; ++r)
                out.at(r, c) = samples[std::size_t(c + offset) * n + (r + offset)];
    });
}

}  // namespace rw
