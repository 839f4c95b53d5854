#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "commands/readout/phase_unwrap.hpp"
#include "error.hpp"

namespace {

constexpr double PI = 3.141592654;
constexpr double TWO_PI = 6.283185308;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The wrap as defined: one turn at a time.
double steppedWrap(double v, double ref) {
    if (v - ref >= PI) {
        while (v - ref >= PI) v -= TWO_PI;
    } else {
        while (v - ref <= -PI) v += TWO_PI;
    }
    return v;
}

// The scan written out plainly, table by table, for finite maps of even m >= 4 and, with
// the outer ring completed like the inner ones, odd m >= 3.
std::vector<double> literalUnwrap(const std::vector<double>& ph, int m, double k) {
    std::vector<double> out(ph.size(), 0.0);
    const int h = m / 2;
    auto at = [&](int dr, int dc) -> double& { return out[(h + dc) * m + (h + dr)]; };
    auto in = [&](int dr, int dc) { return ph[(h + dc) * m + (h + dr)]; };
    auto m2 = [&](int a, int b, int c, int d) { return (at(a, b) + at(c, d)) * 0.5; };
    auto m3 = [&](int a, int b, int c, int d, int e, int f) {
        return (at(a, b) + at(c, d) + at(e, f)) * 0.3333333333333333;
    };
    auto set = [&](int dr, int dc, double ref) { at(dr, dc) = steppedWrap(in(dr, dc), ref); };
    at(0, 0) = in(0, 0);
    set(0, -1, at(0, 0));
    set(1, 0, m2(0, 0, 0, -1));
    set(0, 1, m2(0, 0, 1, 0));
    set(-1, 0, m2(0, 0, 0, 1));
    set(-1, -1, m3(0, 0, 0, -1, -1, 0));
    set(1, -1, m3(0, -1, 0, 0, 1, 0));
    set(1, 1, m3(0, 0, 1, 0, 0, 1));
    set(-1, 1, m3(0, 1, 0, 0, -1, 0));
    auto left = [&](int j) {
        set(-j + 1, -j, m2(-j + 2, -j + 1, -j + 1, -j + 1));
        for (int dr = -j + 2; dr <= j - 1; ++dr) set(dr, -j, m3(dr - 1, -j, dr - 1, -j + 1, dr, -j + 1));
    };
    auto top = [&](int j) {
        set(-j, j - 1, m2(-j + 1, j - 2, -j + 1, j - 1));
        for (int dc = j - 2; dc >= -j + 1; --dc) set(-j, dc, m3(-j + 1, dc, -j + 1, dc + 1, -j, dc + 1));
    };
    const int last = m % 2 ? h : h - 1;
    for (int j = 2; j <= last; ++j) {
        left(j);
        set(j - 1, j, m2(j - 2, j - 1, j - 1, j - 1));
        for (int dr = j - 2; dr >= -j + 1; --dr) set(dr, j, m3(dr + 1, j, dr + 1, j - 1, dr, j - 1));
        set(j, -j + 1, m2(j - 1, -j + 2, j - 1, -j + 1));
        for (int dc = -j + 2; dc <= j - 1; ++dc) set(j, dc, m3(j - 1, dc, j - 1, dc - 1, j, dc - 1));
        top(j);
        set(-j, -j, m3(-j, -j + 1, -j + 1, -j + 1, -j + 1, -j));
        set(j, -j, m3(j - 1, -j, j, -j + 1, j - 1, -j + 1));
        set(j, j, m3(j, j - 1, j - 1, j - 1, j - 1, j));
        set(-j, j, m3(-j + 1, j, -j + 1, j - 1, -j, j - 1));
    }
    if (m % 2 == 0) {
        left(h);
        top(h);
        set(-h, -h, m3(-h, -h + 1, -h + 1, -h + 1, -h + 1, -h));
    }
    for (double& v : out) v *= k;
    return out;
}

std::vector<double> unwrap(const std::vector<double>& ph, int m, double k = 1.0) {
    std::vector<double> out(ph.size(), -7.0);
    rw::phaseUnwrap(ph.data(), std::size_t(m), k, out.data());
    return out;
}

// m x m map of f(dr, dc), offsets from element (m/2, m/2).
std::vector<double> map(int m, const std::function<double(int, int)>& f) {
    std::vector<double> values(std::size_t(m) * m);
    for (int c = 0; c < m; ++c)
        for (int r = 0; r < m; ++r) values[c * m + r] = f(r - m / 2, c - m / 2);
    return values;
}

double folded(double v) { return std::remainder(v, 2 * M_PI); }

}  // namespace

TEST(WrapToReference, StepsLikeTheDefinitionAndAlwaysEnds) {
    struct Case { double v, ref; };
    const Case nearby[] = {
        {0.5, 0.0}, {PI, 0.0}, {-PI, 0.0}, {PI - 1e-12, 0.0}, {3.2, 0.0}, {-3.2, 0.1},
        {20.0, -1.0}, {-45.0, 2.5}, {7.0, 7.0 - PI}, {1e-300, 0.0}, {49.0, 0.0}, {-49.0, 0.0},
    };
    for (const Case& c : nearby)
        EXPECT_EQ(rw::wrapToReference(c.v, c.ref), steppedWrap(c.v, c.ref)) << c.v << " " << c.ref;
    // Exactly PI above moves down a turn; exactly PI below moves up.
    EXPECT_EQ(rw::wrapToReference(PI, 0.0), PI - TWO_PI);
    EXPECT_EQ(rw::wrapToReference(-PI, 0.0), -PI + TWO_PI);

    // Many turns are counted at once: the same turn count as stepping, up to the rounding
    // that stepping gathers, at most half an ulp of v per turn.
    for (double v : {1e3, -1e3, 12345.678, -98765.4321, 1e7}) {
        const double turns = std::fabs(v) / TWO_PI;
        const double tolerance = turns * std::numeric_limits<double>::epsilon() * std::fabs(v);
        EXPECT_NEAR(rw::wrapToReference(v, 0.3), steppedWrap(v, 0.3), tolerance) << v;
    }

    // Non-finite values pass through; a non-finite reference leaves the value alone.
    EXPECT_TRUE(std::isnan(rw::wrapToReference(NAN, 0.0)));
    EXPECT_EQ(rw::wrapToReference(kInf, 0.0), kInf);
    EXPECT_EQ(rw::wrapToReference(-kInf, 0.0), -kInf);
    EXPECT_EQ(rw::wrapToReference(2.5, NAN), 2.5);
    EXPECT_EQ(rw::wrapToReference(2.5, kInf), 2.5);
    EXPECT_EQ(rw::wrapToReference(1e308, -1e308), 1e308);
    // Huge values end too (a turn is below their rounding) and stay finite.
    for (double v : {1e17, -1e17, 1e300, -1e300, 1.7e308})
        EXPECT_TRUE(std::isfinite(rw::wrapToReference(v, 1.0))) << v;
}

TEST(PhaseUnwrap, MatchesTheLiteralScanOnRandomMaps) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> phase(-4.0, 4.0);
    for (int m : {3, 4, 5, 6, 7, 8, 11, 16, 33}) {
        std::vector<double> ph(std::size_t(m) * m);
        for (double& v : ph) v = phase(random);
        EXPECT_EQ(unwrap(ph, m, 1.5), literalUnwrap(ph, m, 1.5)) << "m = " << m;
    }
}

TEST(PhaseUnwrap, RestoresSmoothPhasesOfManyTurns) {
    const std::function<double(int, int)> phases[] = {
        [](int dr, int dc) { return 0.9 * dc - 0.4 * dr + 0.2; },
        [](int dr, int dc) { return 0.02 * (dr * dr + dc * dc) - 1.0; },  // 6 turns at the corners of 64
        [](int dr, int dc) { return 2.5 * std::sin(0.2 * dc) + 0.01 * dr * dr; },
    };
    for (int m : {3, 4, 9, 10, 64}) {
        for (const auto& truth : phases) {
            const std::vector<double> smooth = map(m, truth);
            const std::vector<double> wrapped = map(m, [&](int dr, int dc) { return folded(truth(dr, dc)); });
            const std::vector<double> got = unwrap(wrapped, m);
            // Equal up to a constant number of turns (the centre keeps its folded value),
            // and the constants of 2 pi carry 1e-9 per turn.
            const double offset = got[(m / 2) * m + m / 2] - smooth[(m / 2) * m + m / 2];
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i] - smooth[i], offset, 1e-7) << "m = " << m << ", element " << i;
        }
    }
}

TEST(PhaseUnwrap, ATurnAddedToOneElementChangesNothing) {
    const int m = 12;
    const std::vector<double> ph = map(m, [](int dr, int dc) { return folded(0.7 * dc + 0.3 * dr * dr); });
    const std::vector<double> base = unwrap(ph, m, 2.0);
    for (std::size_t i : {std::size_t(0), std::size_t(5), std::size_t(77), ph.size() - 1}) {
        std::vector<double> bumped = ph;
        bumped[i] += TWO_PI;
        const std::vector<double> got = unwrap(bumped, m, 2.0);
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], base[k], 1e-12);
    }
}

TEST(PhaseUnwrap, NonFiniteElementsPassThroughAndAreLeftOutOfTheMeans) {
    // A bowl of several turns inside a disc, NaN outside and a few infinities inside.
    const int m = 32;
    auto bowl = [](int dr, int dc) { return 0.04 * (dr * dr + dc * dc); };
    std::vector<double> ph = map(m, [&](int dr, int dc) {
        return dr * dr + dc * dc > 14 * 14 ? NAN : folded(bowl(dr, dc));
    });
    ph[(16 + 3) * m + 16 + 5] = kInf;
    ph[(16 - 6) * m + 16 + 1] = -kInf;
    const std::vector<double> got = unwrap(ph, m);
    for (int c = 0; c < m; ++c) {
        for (int r = 0; r < m; ++r) {
            const std::size_t i = std::size_t(c) * m + r;
            if (!std::isfinite(ph[i])) {
                EXPECT_TRUE(std::isnan(ph[i]) ? std::isnan(got[i]) : got[i] == ph[i]);
            } else {
                EXPECT_NEAR(got[i], bowl(r - 16, c - 16), 1e-7) << r << ", " << c;
            }
        }
    }
    // An all-NaN or all-infinite map ends and comes back as it went in.
    for (double v : {double(NAN), kInf}) {
        const std::vector<double> same(64, v);
        const std::vector<double> back = unwrap(same, 8);
        for (double b : back) EXPECT_TRUE(std::isnan(v) ? std::isnan(b) : b == v);
    }
}

TEST(PhaseUnwrap, RefusesMapsTooSmallForARing) {
    std::vector<double> ph(4, 0.0), out(4, 0.0);
    for (std::size_t m : {0, 1, 2}) {
        try {
            rw::phaseUnwrap(ph.data(), m, 1.0, out.data());
            ADD_FAILURE() << "no error for m = " << m;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), "Input phase array must be at least 3 x 3.");
        }
    }
}
