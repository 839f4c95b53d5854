#include "counter_random.hpp"

#include <cmath>


namespace rw {
namespace {

constexpr std::uint32_t kMultiplier0 = 0xD2511F53u, kMultiplier1 = 0xCD9E8D57u;
constexpr std::uint32_t kWeyl0 = 0x9E3779B9u, kWeyl1 = 0xBB67AE85u;

inline void mulHiLo(std::uint32_t a, std::uint32_t b, std::uint32_t& hi, std::uint32_t& lo) {
    const std::uint64_t product = std::uint64_t(a) * b;
    hi = std::uint32_t(product >> 32);
    lo = std::uint32_t(product);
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

namespace {

// Marsaglia and Tsang's ziggurat of 128 layers for the standard normal density ("The
// ziggurat method for generating random variables", J. Stat. Softw. 5, 2000): layer i
// holds x in (-x_i, x_i) with x = value * width[i]; |value| < edge[i] lies under the
// density for certain.
struct Ziggurat {
    static constexpr double kR = 3.442619855899;  // where the tail begins
    std::uint32_t edge[128];
    double width[128], density[128];

    Ziggurat() {
        const double m1 = 2147483648.0, v = 9.91256303526217e-3;
        double d = kR, t = kR;
        const double q = v / std::exp(-0.5 * d * d);
        edge[0] = std::uint32_t((d / q) * m1);
        edge[1] = 0;
        width[0] = q / m1;
        width[127] = d / m1;
        density[0] = 1.0;
        density[127] = std::exp(-0.5 * d * d);
        for (int i = 126; i >= 1; --i) {
            d = std::sqrt(-2.0 * std::log(v / d + std::exp(-0.5 * d * d)));
            edge[i + 1] = std::uint32_t((d / t) * m1);
            t = d;
            density[i] = std::exp(-0.5 * d * d);
            width[i] = d / m1;
        }
    }
};

const Ziggurat kZiggurat;  // built when the library loads, never on a worker

// The words a draw takes beyond its first four, should it need them: four at a time from
// the counter (index, stream, attempt), attempt = 1, 2, ...
class MoreWords {
public:
    MoreWords(std::uint64_t seed, std::uint64_t index, std::uint32_t stream)
        : key_{std::uint32_t(seed), std::uint32_t(seed >> 32)}, index_(index), stream_(stream) {}
    std::uint32_t next() {
        if (used_ == 4) {
            ++attempt_;
            words_ = philox4x32({std::uint32_t(index_), std::uint32_t(index_ >> 32), stream_, attempt_}, key_);
            used_ = 0;
        }
        return words_[used_++];
    }
    double unit() { return (double(next()) + 0.5) * 0x1p-32; }  // in (0, 1)

private:
    PhiloxKey key_;
    std::uint64_t index_;
    std::uint32_t stream_, attempt_ = 0;
    PhiloxWords words_{};
    int used_ = 4;
};

inline std::uint32_t magnitude(std::int32_t v) { return std::uint32_t(v < 0 ? -std::int64_t(v) : std::int64_t(v)); }

// A normal value from a value word and a layer (the wedges and the tail by rejection,
// with more words as they are needed).
double zigguratNormal(std::uint32_t valueWord, std::uint32_t layer, MoreWords& more) {
    const Ziggurat& z = kZiggurat;
    std::int32_t value = std::int32_t(valueWord);
    int i = int(layer & 127u);
    if (magnitude(value) < z.edge[i]) return value * z.width[i];
    for (;;) {
        const double x = value * z.width[i];
        if (i == 0) {  // the tail beyond kR, by Marsaglia's method
            double tx, ty;
            do {
                tx = -std::log(more.unit()) / Ziggurat::kR;
                ty = -std::log(more.unit());
            } while (ty + ty < tx * tx);
            return value > 0 ? Ziggurat::kR + tx : -Ziggurat::kR - tx;
        }
        if (z.density[i] + more.unit() * (z.density[i - 1] - z.density[i]) < std::exp(-0.5 * x * x)) return x;
        value = std::int32_t(more.next());
        i = int(more.next() & 127u);
        if (magnitude(value) < z.edge[i]) return value * z.width[i];
    }
}

}  // namespace

NormalPair normalPair(std::uint64_t seed, std::uint64_t index, std::uint32_t stream) {
    const PhiloxWords w = philox4x32({std::uint32_t(index), std::uint32_t(index >> 32), stream, 0u},
                                     {std::uint32_t(seed), std::uint32_t(seed >> 32)});
    MoreWords more(seed, index, stream);
    const double first = zigguratNormal(w[0], w[2], more);
    const double second = zigguratNormal(w[1], w[2] >> 8, more);
    return {first, second};
}

}  // namespace rw
