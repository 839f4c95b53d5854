#include "random.hpp"

namespace rw {

int RandomGenerator::next() {
    // Computed in 64 bits and cut to 32: the modulus 2^32, whatever the width of int.
    state_ = static_cast<std::uint32_t>(std::uint64_t(state_) * 214013u + 2531011u);
    return static_cast<int>((state_ >> 16) & 32767u);
}

void RandomGenerator::discard(std::uint64_t draws) {
    // (multiplier, increment) of the step x <- m x + a, doubled while the count is halved.
    std::uint32_t m = 214013u, a = 2531011u;
    std::uint32_t totalM = 1u, totalA = 0u;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u) {
            totalM = static_cast<std::uint32_t>(std::uint64_t(totalM) * m);
            totalA = static_cast<std::uint32_t>(std::uint64_t(totalA) * m + a);
        }
        a = static_cast<std::uint32_t>(std::uint64_t(a) * m + a);
        m = static_cast<std::uint32_t>(std::uint64_t(m) * m);
    }
    state_ = static_cast<std::uint32_t>(std::uint64_t(totalM) * state_ + totalA);
}

std::uint32_t seedFromWhole(long long seed) {
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(seed));
}

}  // namespace rw
