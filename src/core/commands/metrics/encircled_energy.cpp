#include "encircled_energy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <math.h>  // j1

#include "column_blocks.hpp"
#include "error.hpp"
#include "fft.hpp"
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

constexpr double kTwoPi = 6.283185307179586;

// The intensity's spectrum about the centre (x0, y0), summed over the shells of equal
// frequency |nu|^2 = (a^2 + b^2) / L^2 (a, b the signed frequency indices, L = n d):
// shells[q] = sum over a^2 + b^2 = q of Re(sum_m I_m exp(-2 pi i nu . (x_m - x0))). The
// band-limited (trigonometric) interpolant of the samples holds, within radius rho of
// the centre, sum over q of shells[q] K(rho, sqrt(q) / L) / n^2, K(rho, nu) =
// rho J1(2 pi rho nu) / nu the transform of the disc (pi rho^2 at nu = 0), as long as the
// disc stays within the grid.
struct Shells {
    std::vector<int> q;          // the shells that hold frequencies, in increasing order
    std::vector<double> value;   // their sums
};

Shells intensityShells(const std::vector<double>& intensity, int n, double length, double x0, double y0) {
    std::vector<Complex> spectrum(sampleCount(n));
    fft::transformCentred(SampleSource::ofReal(intensity.data()), spectrum.data(), n, -1, 1.0, fft::Centring::Before);
    // The centred transform puts the origin at sample 0; the samples sit at (m - n/2) d,
    // and the centre at (x0, y0): the factor exp(2 pi i a (n/2) / n) exp(2 pi i a x0 / L)
    // per axis, the first (-1)^a for even n.
    const int h = n / 2;
    std::vector<Complex> px(static_cast<std::size_t>(n)), py(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int a = j - h;
        const long long turns = ((long long)a * h) % n;  // a h / n in whole turns dropped
        const Complex centring = n % 2 == 0 ? Complex(a % 2 == 0 ? 1.0 : -1.0, 0.0)
                                            : std::polar(1.0, kTwoPi * double(turns) / n);
        px[j] = centring * std::polar(1.0, kTwoPi * a * (x0 / length));
        py[j] = centring * std::polar(1.0, kTwoPi * a * (y0 / length));
    }
    const std::size_t shellCount = 2 * std::size_t(h + 1) * std::size_t(h + 1);
    std::vector<double> sums(shellCount, 0.0);
    std::vector<char> held(shellCount, 0);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const long long a = c - h, b = r - h;
            const std::size_t q = std::size_t(a * a + b * b);
            sums[q] += (spectrum[std::size_t(c) * n + r] * (px[c] * py[r])).real();
            held[q] = 1;
        }
    Shells shells;
    for (std::size_t q = 0; q < shellCount; ++q)
        if (held[q]) {
            shells.q.push_back(int(q));
            shells.value.push_back(sums[q]);
        }
    return shells;
}

double spectralEnclosed(const Shells& shells, double rho, double length) {
    double sum = 0.0;
    for (std::size_t k = 0; k < shells.q.size(); ++k) {
        const double nu = std::sqrt(double(shells.q[k])) / length;
        const double kernel = shells.q[k] == 0 ? 3.141592653589793 * rho * rho : rho * ::j1(kTwoPi * rho * nu) / nu;
        sum += shells.value[k] * kernel;
    }
    return sum;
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

namespace {

// For each value, the fraction of the power within that radius, or (findRadii) the
// radius within which that fraction of the power lies.
void enclosedFractionsOrRadii(const FieldIn& in, const double* values, std::size_t count, double x0, double y0,
                              bool findRadii, double* out) {
    requireMeasurable(in.params);
    const double* radii = values;
    for (std::size_t k = 0; k < count; ++k) {
        if (findRadii && !(values[k] >= 0 && values[k] <= 1)) throw Error("Fractions must be between 0 and 1.");
        if (!findRadii && !(radii[k] >= 0)) throw Error("Radii must not be negative or NaN.");
    }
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
    // Within the largest disc about the centre that the grid holds, the band-limited
    // interpolant's energy from the spectrum, exact for it; beyond, the cells.
    const double inscribed = std::min(std::min(-bx[0], bx[n]), std::min(-by[0], by[n]));
    bool anySpectral = findRadii && count > 0;
    for (std::size_t k = 0; k < count && !findRadii; ++k)
        anySpectral = anySpectral || (radii[k] > 0 && radii[k] <= inscribed);
    const double length = n * d;
    const Shells shells = anySpectral ? intensityShells(intensity, n, length, x0, y0) : Shells{};
    const double spectralTotal = double(n) * double(n) * cellArea * total;
    auto fraction = [&](double rho) {
        return rho > 0 && rho <= inscribed ? spectralEnclosed(shells, rho, length) / spectralTotal
                                           : enclosed(rho) / total;
    };
    // The radius of a fraction by bisection between 0 and the farthest corner (where the
    // fraction is 1), down to the rounding of the radius: about 60 evaluations.
    auto radiusHolding = [&](double wanted) {
        if (wanted == 0) return 0.0;
        double lo = 0.0, hi = farthest;
        while (hi - lo > 4 * std::numeric_limits<double>::epsilon() * hi) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) break;
            (fraction(mid) < wanted ? lo : hi) = mid;
        }
        return hi;
    };
    const double costPerValue = (anySpectral ? 50.0 * double(shells.q.size()) : 40.0 * n) * (findRadii ? 60 : 1);
    parallel::forEachChunk(count, 1, costPerValue, [&](std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k) out[k] = findRadii ? radiusHolding(values[k]) : fraction(radii[k]);
    });
}

}  // namespace

void encircledEnergy(const FieldIn& in, const double* radii, std::size_t count, double x0, double y0, double* out) {
    enclosedFractionsOrRadii(in, radii, count, x0, y0, false, out);
}

void radiiHolding(const FieldIn& in, const double* fractions, std::size_t count, double x0, double y0, double* out) {
    enclosedFractionsOrRadii(in, fractions, count, x0, y0, true, out);
}

}  // namespace rw
