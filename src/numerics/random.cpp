#include "random.hpp"

namespace rw {

int RandomGenerator::next() {
    // Computed in 64 bits and cut to 32: the modulus 2^32, whatever the width of int.
    state_ = static_cast<std::uint32_t>(std::uint64_t(state_) * 214013u + 2531011u);
    return static_cast<int>((state_ >> 16) & 32767u);
}

std::uint32_t seedFromWhole(long long seed) {
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(seed));
}

}  // namespace rw
