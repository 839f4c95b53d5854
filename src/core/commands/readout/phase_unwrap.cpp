#include "phase_unwrap.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {
namespace {

constexpr double kPi = 3.141592654;
constexpr double kTwoPi = kUnwrapTurn;
// Turns taken one at a time before the rest are counted at once; a map folded into a
// range of width 2 pi never needs more.
constexpr int kSteppedTurns = 8;

// Subtracts turns while v - reference >= PI (direction +1) or adds them while
// v - reference <= -PI (direction -1).
double stepTurns(double v, double reference, int direction) {
    const auto beyond = [&](double x) {
        return direction > 0 ? x - reference >= kPi : x - reference <= -kPi;
    };
    for (int i = 0; i < kSteppedTurns && beyond(v); ++i) v -= direction * kTwoPi;
    if (!beyond(v)) return v;
    const double turns = std::floor((std::fabs(v - reference) - kPi) / kTwoPi) + 1.0;
    v -= direction * (turns * kTwoPi);
    // Rounding may leave the last turn undone; past 2^53 a turn no longer changes v.
    for (int i = 0; i < 2 && beyond(v); ++i) v -= direction * kTwoPi;
    return v;
}

// Mean of the finite values among two or three neighbours, summed in the given order;
// NaN when none is finite (the target is then left as it is).
double meanOfFinite(double a, double b) {
    const bool fa = std::isfinite(a), fb = std::isfinite(b);
    if (fa && fb) return (a + b) * 0.5;
    return fa ? a : fb ? b : NAN;
}

double meanOfFinite(double a, double b, double c) {
    const bool fa = std::isfinite(a), fb = std::isfinite(b), fc = std::isfinite(c);
    if (fa && fb && fc) return (a + b + c) * 0.3333333333333333;
    if (!fa) return meanOfFinite(b, c);
    if (!fb) return meanOfFinite(a, c);
    return meanOfFinite(a, b);
}

// The scan over offsets (dr, dc) from the centre element (h, h).
class RingScan {
public:
    RingScan(const double* in, std::size_t m, double* out)
        : in_(in), out_(out), m_(static_cast<long>(m)), h_(static_cast<long>(m / 2)) {}

    void run() {
        out(0, 0) = ph(0, 0);
        firstRing();
        const long lastComplete = m_ % 2 ? h_ : h_ - 1;
        for (long j = 2; j <= lastComplete; ++j) completeRing(j);
        if (m_ % 2 == 0) partialRing(h_);
    }

private:
    std::size_t index(long dr, long dc) const {
        return static_cast<std::size_t>(h_ + dc) * static_cast<std::size_t>(m_) +
               static_cast<std::size_t>(h_ + dr);
    }
    double ph(long dr, long dc) const { return in_[index(dr, dc)]; }
    double& out(long dr, long dc) { return out_[index(dr, dc)]; }
    void set(long dr, long dc, double reference) {
        out(dr, dc) = wrapToReference(ph(dr, dc), reference);
    }
    double mean2(long r1, long c1, long r2, long c2) {
        return meanOfFinite(out(r1, c1), out(r2, c2));
    }
    double mean3(long r1, long c1, long r2, long c2, long r3, long c3) {
        return meanOfFinite(out(r1, c1), out(r2, c2), out(r3, c3));
    }

    void firstRing() {
        set(0, -1, out(0, 0));
        set(1, 0, mean2(0, 0, 0, -1));
        set(0, 1, mean2(0, 0, 1, 0));
        set(-1, 0, mean2(0, 0, 0, 1));
        set(-1, -1, mean3(0, 0, 0, -1, -1, 0));
        set(1, -1, mean3(0, -1, 0, 0, 1, 0));
        set(1, 1, mean3(0, 0, 1, 0, 0, 1));
        set(-1, 1, mean3(0, 1, 0, 0, -1, 0));
    }

    void leftEdge(long j) {
        set(-j + 1, -j, mean2(-j + 2, -j + 1, -j + 1, -j + 1));
        for (long dr = -j + 2; dr <= j - 1; ++dr)
            set(dr, -j, mean3(dr - 1, -j, dr - 1, -j + 1, dr, -j + 1));
    }
    void rightEdge(long j) {
        set(j - 1, j, mean2(j - 2, j - 1, j - 1, j - 1));
        for (long dr = j - 2; dr >= -j + 1; --dr)
            set(dr, j, mean3(dr + 1, j, dr + 1, j - 1, dr, j - 1));
    }
    void bottomEdge(long j) {
        set(j, -j + 1, mean2(j - 1, -j + 2, j - 1, -j + 1));
        for (long dc = -j + 2; dc <= j - 1; ++dc)
            set(j, dc, mean3(j - 1, dc, j - 1, dc - 1, j, dc - 1));
    }
    void topEdge(long j) {
        set(-j, j - 1, mean2(-j + 1, j - 2, -j + 1, j - 1));
        for (long dc = j - 2; dc >= -j + 1; --dc)
            set(-j, dc, mean3(-j + 1, dc, -j + 1, dc + 1, -j, dc + 1));
    }
    void topLeftCorner(long j) { set(-j, -j, mean3(-j, -j + 1, -j + 1, -j + 1, -j + 1, -j)); }

    void completeRing(long j) {
        leftEdge(j);
        rightEdge(j);
        bottomEdge(j);
        topEdge(j);
        topLeftCorner(j);
        set(j, -j, mean3(j - 1, -j, j, -j + 1, j - 1, -j + 1));
        set(j, j, mean3(j, j - 1, j - 1, j - 1, j - 1, j));
        set(-j, j, mean3(-j + 1, j, -j + 1, j - 1, -j, j - 1));
    }

    // An even m leaves only the first row and column for the outermost ring.
    void partialRing(long j) {
        leftEdge(j);
        topEdge(j);
        topLeftCorner(j);
    }

    const double* in_;
    double* out_;
    long m_, h_;
};

}  // namespace

double wrapToReference(double v, double reference) {
    if (!std::isfinite(v) || !std::isfinite(reference) || !std::isfinite(v - reference)) return v;
    if (v - reference >= kPi) return stepTurns(v, reference, +1);
    if (v - reference <= -kPi) return stepTurns(v, reference, -1);
    return v;
}

void phaseUnwrap(const double* in, std::size_t m, double k, double* out) {
    if (m < 3) throw Error("Input phase array must be at least 3 x 3.");
    RingScan(in, m, out).run();
    const std::size_t count = m * m;
    for (std::size_t i = 0; i < count; ++i) out[i] = k * out[i];
}

}  // namespace rw
