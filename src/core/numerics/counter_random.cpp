#include "counter_random.hpp"

#include <cmath>

#include "sin_cos.hpp"

namespace rw {
namespace {

constexpr std::uint32_t kMultiplier0 = 0xD2511F53u, kMultiplier1 = 0xCD9E8D57u;
constexpr std::uint32_t kWeyl0 = 0x9E3779B9u, kWeyl1 = 0xBB67AE85u;

inline void mulHiLo(std::uint32_t a, std::uint32_t b, std::uint32_t& hi, std::uint32_t& lo) {
    const std::uint64_t product = std::uint64_t(a) * b;
    hi = std::uint32_t(product >> 32);
    lo = std::uint32_t(product);
}

// A uniform value in (0, 1) from the 53 high bits of two words: never 0, never 1.
inline double unitOpen(std::uint32_t high, std::uint32_t low) {
    const std::uint64_t bits = ((std::uint64_t(high) << 32) | low) >> 11;
    return (double(bits) + 0.5) * 0x1p-53;
}

}  // namespace

PhiloxWords philox4x32(PhiloxWords c, PhiloxKey key) {
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            key[0] += kWeyl0;
            key[1] += kWeyl1;
        }
        std::uint32_t hi0, lo0, hi1, lo1;
        mulHiLo(kMultiplier0, c[0], hi0, lo0);
        mulHiLo(kMultiplier1, c[2], hi1, lo1);
        c = {hi1 ^ c[1] ^ key[0], lo1, hi0 ^ c[3] ^ key[1], lo0};
    }
    return c;
}

NormalPair normalPair(std::uint64_t seed, std::uint64_t index, std::uint32_t stream) {
    const PhiloxWords w = philox4x32({std::uint32_t(index), std::uint32_t(index >> 32), stream, 0u},
                                     {std::uint32_t(seed), std::uint32_t(seed >> 32)});
    const double u1 = unitOpen(w[0], w[1]), u2 = unitOpen(w[2], w[3]);
    const double radius = std::sqrt(-2.0 * std::log(u1));
    const SinCos angle = sinCos(6.283185307179586 * u2);
    return {radius * angle.cos, radius * angle.sin};
}

}  // namespace rw
