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
// (index low word, index high word, stream, 0). By the ziggurat of Marsaglia and Tsang
// (2000, 128 layers): the first value from word 0 (signed) in the layer of bits 0-6 of
// word 2, the second from word 1 in the layer of bits 8-14 of word 2; the few that fall
// in a wedge or the tail (about 1.5%) take more words, four at a time from the counters
// (index, stream, 1), (index, stream, 2), ... in the last word.
struct NormalPair {
    double first, second;
};
NormalPair normalPair(std::uint64_t seed, std::uint64_t index, std::uint32_t stream);

}  // namespace rw
