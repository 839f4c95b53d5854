#include "counter_random.hpp"

#include <cmath>

namespace rw {
namespace counter_random_detail {
namespace {

ZigguratTables buildZiggurat() {
    ZigguratTables z;
    const double m1 = 2147483648.0, v = 9.91256303526217e-3, r = ZigguratTables::kR;
    double d = r, t = r;
    const double q = v / std::exp(-0.5 * d * d);
    z.edge[0] = std::uint32_t((d / q) * m1);
    z.edge[1] = 0;
    z.width[0] = q / m1;
    z.width[127] = d / m1;
    z.density[0] = 1.0;
    z.density[127] = std::exp(-0.5 * d * d);
    for (int i = 126; i >= 1; --i) {
        d = std::sqrt(-2.0 * std::log(v / d + std::exp(-0.5 * d * d)));
        z.edge[i + 1] = std::uint32_t((d / t) * m1);
        t = d;
        z.density[i] = std::exp(-0.5 * d * d);
        z.width[i] = d / m1;
    }
    return z;
}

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

// A normal value from a value word and a layer (the wedges and the tail by rejection,
// with more words as they are needed).
double zigguratNormal(std::uint32_t valueWord, std::uint32_t layer, MoreWords& more) {
    const ZigguratTables& z = kZiggurat;
    std::int32_t value = std::int32_t(valueWord);
    int i = int(layer & 127u);
    if (magnitude(value) < z.edge[i]) return value * z.width[i];
    for (;;) {
        const double x = value * z.width[i];
        if (i == 0) {  // the tail beyond kR, by Marsaglia's method
            double tx, ty;
            do {
                tx = -std::log(more.unit()) / ZigguratTables::kR;
                ty = -std::log(more.unit());
            } while (ty + ty < tx * tx);
            return value > 0 ? ZigguratTables::kR + tx : -ZigguratTables::kR - tx;
        }
        if (z.density[i] + more.unit() * (z.density[i - 1] - z.density[i]) < std::exp(-0.5 * x * x)) return x;
        value = std::int32_t(more.next());
        i = int(more.next() & 127u);
        if (magnitude(value) < z.edge[i]) return value * z.width[i];
    }
}

}  // namespace

// built when the library loads, never on a worker
const ZigguratTables kZiggurat = buildZiggurat();

NormalPair normalPairBeyondEdges(std::uint64_t seed, std::uint64_t index, std::uint32_t stream, const PhiloxWords& w) {
    MoreWords more(seed, index, stream);
    const double first = zigguratNormal(w[0], w[2], more);
    const double second = zigguratNormal(w[1], w[2] >> 8, more);
    return {first, second};
}

}  // namespace counter_random_detail

}  // namespace rw
