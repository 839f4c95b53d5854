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
// against its published known answers). Inline: it is the inner loop of a screen.
inline PhiloxWords philox4x32(PhiloxWords c, PhiloxKey key) {
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            key[0] += 0x9E3779B9u;
            key[1] += 0xBB67AE85u;
        }
        const std::uint64_t p0 = std::uint64_t(0xD2511F53u) * c[0], p1 = std::uint64_t(0xCD9E8D57u) * c[2];
        c = {std::uint32_t(p1 >> 32) ^ c[1] ^ key[0], std::uint32_t(p1), std::uint32_t(p0 >> 32) ^ c[3] ^ key[1],
             std::uint32_t(p0)};
    }
    return c;
}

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
namespace counter_random_detail {

struct ZigguratTables {
    static constexpr double kR = 3.442619855899;  // where the tail begins
    std::uint32_t edge[128];                      // |value| < edge: under the density
    double width[128], density[128];              // x = value * width
};
extern const ZigguratTables kZiggurat;

inline std::uint32_t magnitude(std::int32_t v) { return std::uint32_t(v < 0 ? -std::int64_t(v) : std::int64_t(v)); }

// The pair when one of its values falls in a wedge or the tail.
NormalPair normalPairBeyondEdges(std::uint64_t seed, std::uint64_t index, std::uint32_t stream, const PhiloxWords& w);

}  // namespace counter_random_detail

inline NormalPair normalPair(std::uint64_t seed, std::uint64_t index, std::uint32_t stream) {
    using namespace counter_random_detail;
    const PhiloxWords w = philox4x32({std::uint32_t(index), std::uint32_t(index >> 32), stream, 0u},
                                     {std::uint32_t(seed), std::uint32_t(seed >> 32)});
    const ZigguratTables& z = kZiggurat;
    const std::int32_t a = std::int32_t(w[0]), b = std::int32_t(w[1]);
    const unsigned ia = w[2] & 127u, ib = (w[2] >> 8) & 127u;
    if (magnitude(a) < z.edge[ia] && magnitude(b) < z.edge[ib]) return {a * z.width[ia], b * z.width[ib]};
    return normalPairBeyondEdges(seed, index, stream, w);
}

}  // namespace rw
