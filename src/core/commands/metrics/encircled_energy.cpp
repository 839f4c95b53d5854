#include "encircled_energy.hpp"

#include <algorithm>
#include <cmath>

#include "column_blocks.hpp"
#include "error.hpp"
#include "measured_field.hpp"
#include "parallel.hpp"

namespace rw {

namespace {

// Area swept under the upper half circle from 0 to t: integral of sqrt(rho^2 - s^2).
double sweep(double t, double rho) {
    return 0.5 * (t * std::sqrt((rho - t) * (rho + t)) + rho * rho * std::asin(t / rho));
}

// Area of the disc within [0, a] x [0, b], a, b >= 0, rho > 0.
double quadrantArea(double a, double b, double rho) {
    a = std::min(a, rho);
    b = std::min(b, rho);
    if (a * a + b * b <= rho * rho) return a * b;
    const double cross = std::sqrt((rho - b) * (rho + b));  // where the circle meets y = b, below a
    return b * cross + (sweep(a, rho) - sweep(cross, rho));
}

// The disc's area within [0, x] x [0, y] counted with the signs of x and y: the area of
// a rectangle is the alternating sum of this at its four corners.
double signedArea(double x, double y, double rho) {
    const double a = quadrantArea(std::fabs(x), std::fabs(y), rho);
    return (x < 0) != (y < 0) ? -a : a;
}

// An index bound from a floor or ceil, clamped to [-1, n] before it meets an int.
int bound(double v, int n) {
    if (!(v > -1.0)) return -1;
    if (v > double(n)) return n;
    return int(v);
}

}  // namespace

double discRectangleArea(double rho, double xa, double xb, double ya, double yb) {
    if (!(rho > 0)) return 0.0;
    return (signedArea(xb, yb, rho) - signedArea(xa, yb, rho)) - (signedArea(xb, ya, rho) - signedArea(xa, ya, rho));
}

std::vector<double> defaultRadii(const GridParams& p) {
    const double spacing = std::fabs(p.size / p.n);
    std::vector<double> radii(std::size_t(p.n / 2) + 1);
    for (std::size_t k = 0; k < radii.size(); ++k) radii[k] = double(k) * spacing;
    return radii;
}

void encircledEnergy(const FieldIn& in, const double* radii, std::size_t count, double x0, double y0, double* out) {
    requireMeasurable(in.params);
    for (std::size_t k = 0; k < count; ++k)
        if (!(radii[k] >= 0)) throw Error("Radii must not be negative or NaN.");
    if (!std::isfinite(x0) || !std::isfinite(y0)) throw Error("Centre x0, y0 must be finite.");
    const int n = in.n, h = n / 2;
    double d = in.params.size / n;
    if (d < 0) {  // a grid of negative size runs from +x to -x: mirror the centre instead
        d = -d;
        x0 = -x0;
        y0 = -y0;
    }

    // Cell boundaries relative to the centre: column c spans [bx[c], bx[c + 1]].
    std::vector<double> bx(std::size_t(n) + 1), by(std::size_t(n) + 1);
    for (int j = 0; j <= n; ++j) {
        bx[j] = ((j - h) - 0.5) * d - x0;
        by[j] = ((j - h) - 0.5) * d - y0;
    }
    // Intensities, and their running sums down each column: cum[c (n + 1) + r] is the
    // sum of rows [0, r) of column c.
    const ConvertedSamples e(in);
    const std::size_t ld = std::size_t(n) + 1;
    std::vector<double> intensity(sampleCount(n)), cum(ld * n);
    forEachColumnBlock(n, n, 2.0, [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c) {
            double running = 0.0;
            for (int r = 0; r < n; ++r) {
                const double v = std::norm(e.at(r, c));
                intensity[std::size_t(c) * n + r] = v;
                cum[std::size_t(c) * ld + r] = running;
                running += v;
            }
            cum[std::size_t(c) * ld + n] = running;
        }
    });
    double total = 0.0;
    for (int c = 0; c < n; ++c) total += cum[std::size_t(c) * ld + n];
    requirePower(total);
    const double farthest = std::hypot(std::max(std::fabs(bx[0]), std::fabs(bx[n])),
                                       std::max(std::fabs(by[0]), std::fabs(by[n])));
    const double cellArea = d * d;

    // Power within radius rho: cells wholly inside from the running sums, the cells the
    // circle crosses by their area inside it.
    auto enclosed = [&](double rho) {
        if (rho == 0.0) return 0.0;
        if (rho >= farthest) return total;
        double sum = 0.0;
        for (int c = 0; c < n; ++c) {
            const double xa = bx[c], xb = bx[c + 1];
            const double near = (xa <= 0 && xb >= 0) ? 0.0 : std::min(std::fabs(xa), std::fabs(xb));
            const double far = std::max(std::fabs(xa), std::fabs(xb));
            if (near >= rho) continue;
            // Over this column the disc reaches |y| < hmax, and covers the column's whole
            // width for |y| <= hmin.
            const double hmax = std::sqrt((rho - near) * (rho + near));
            const double hmin = far < rho ? std::sqrt((rho - far) * (rho + far)) : 0.0;
            const int lo = std::max(0, bound(std::floor((y0 - hmax) / d + h - 0.5), n));
            const int hi = std::min(n - 1, bound(std::ceil((y0 + hmax) / d + h + 0.5), n));
            const int fullLo = std::max(lo, bound(std::ceil((y0 - hmin) / d + h + 0.5), n));
            const int fullHi = std::min(hi, bound(std::floor((y0 + hmin) / d + h - 0.5), n));
            const double* column = intensity.data() + std::size_t(c) * n;
            auto crossed = [&](int r0, int r1) {
                for (int r = r0; r <= r1; ++r)
                    sum += column[r] * (discRectangleArea(rho, xa, xb, by[r], by[r + 1]) / cellArea);
            };
            if (fullLo <= fullHi && hmin > 0) {
                sum += cum[std::size_t(c) * ld + fullHi + 1] - cum[std::size_t(c) * ld + fullLo];
                crossed(lo, fullLo - 1);
                crossed(fullHi + 1, hi);
            } else {
                crossed(lo, hi);
            }
        }
        return sum;
    };
    parallel::forEachChunk(count, 1, 40.0 * n, [&](std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k) out[k] = enclosed(radii[k]) / total;
    });
}

}  // namespace rw
