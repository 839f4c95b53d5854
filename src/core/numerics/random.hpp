// A small seeded pseudo-random generator with results 0 to 32767, the same on every
// platform and host (the C library's rand differs between them): the linear
// congruential generator x <- 214013 x + 2531011 (mod 2^32), result (x >> 16) & 32767.
#pragma once

#include <cstdint>

namespace rw {

class RandomGenerator {
public:
    static constexpr int kMax = 32767;

    explicit RandomGenerator(std::uint32_t seed) : state_(seed) {}
    int next();
    // Moves the state past `draws` draws at once, as many calls of next() would: the
    // composition of affine steps mod 2^32 is an affine step, found by squaring.
    void discard(std::uint64_t draws);

private:
    std::uint32_t state_;
};

// A seed argument, already truncated to a whole number, as the generator takes it:
// reduced modulo 2^32 the way C converts an int to the unsigned seed (-1 -> 2^32 - 1).
std::uint32_t seedFromWhole(long long seed);

}  // namespace rw
