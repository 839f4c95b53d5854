// A counter-based generator: Philox4x32-10 (Salmon, Moraes, Dror and Shaw, "Parallel
// random numbers: as easy as 1, 2, 3", SC 2011). The four 32-bit words it returns for a
// counter depend only on the key and the counter, so any value of a stream can be had
// directly, in any order and on any thread, and a result built from them is the same for
// every thread count and in both hosts. Host-free.
#pragma once

#include <array>
#include <cstdint>

namespace rw {

using PhiloxWords = std::array<std::uint32_t, 4>;
using PhiloxKey = std::array<std::uint32_t, 2>;

// Ten rounds of Philox4x32 on `counter` under `key` (the reference algorithm, checked
// against its published known answers).
PhiloxWords philox4x32(PhiloxWords counter, PhiloxKey key);

// Two independent standard normal values (mean 0, variance 1) for the counter (index,
// stream) under a 64-bit seed: the key is the seed's low and high words, the counter is
// (index low word, index high word, stream, 0); the four words give two uniform values
// in (0, 1) of 53 bits each, u = (w + 1/2) 2^-53, turned into normals by Box and Muller,
// sqrt(-2 ln u1) (cos 2 pi u2, sin 2 pi u2) (sin_cos.hpp).
struct NormalPair {
    double first, second;
};
NormalPair normalPair(std::uint64_t seed, std::uint64_t index, std::uint32_t stream);

}  // namespace rw
