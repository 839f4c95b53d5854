// Sampling advice for the three free-space propagators onto the field's own grid.
//
// Notation: N samples per side, size L, spacing dx = L/N, wavelength lambda, distance z.
// The critical distance z_c = N dx^2 / lambda (critical sampling, dx = lambda z_c / L) is
// where the chirp of the Fresnel transfer function exp(-i pi lambda z f^2) is sampled
// exactly at the band edge f_N = 1/(2 dx): below z_c the transfer function is sampled
// well, above it the impulse response exp(i pi r^2/(lambda z)) is. That grid-only rule is a sufficient condition;
// the advice here is judged from the field itself, as a predicted relative L2 error over
// the grid for each propagator, made of the terms below. P(f) is the field's power
// spectrum (its discrete transform, normalised to 1).
//
// Where the light goes. A component of spatial frequency f moves sideways by lambda z f
// over z (its direction is lambda f). A converging or diverging beam is first written
// as V exp(i kappa r^2 / 2) about its centroid, with kappa fitted to the field's phase
// gradient; its rays then arrive at x_b + (x - x_b) m + lambda z f_V with m = 1 +
// lambda z kappa / (2 pi) (m < 1 converges, m <= 0 at or past the focus). The arrival
// distribution, from the power of V along each axis in space and in frequency taken as
// independent, gives the power predicted beyond the grid's edge (`lostFraction`).
//
// Unresolved detail u: the power beyond the band edge, which the samples cannot hold;
// it is extrapolated from the outer half of the band with a tail falling as f^-alpha,
// alpha fitted to the two outer quarters (alpha = 2 for a hard edge, whose beyond-band
// power is then three times the outer quarter's; a smooth, resolved field has almost
// nothing there). u counts as error wherever that light stays on the grid.
//
// RWForvard multiplies the discrete spectrum by the transfer function at every grid
// frequency: exact for band-limited light on a periodic grid, at any z. Its errors are
// the unresolved detail and the light that reaches the edge and re-enters from the
// opposite side: e^2 = u + lost. Every error here is relative to the light that
// arrives on the grid, a share 1 - lost of the power: each e^2 is divided by it.
//
// RWForward (same size and N) integrates the Fresnel kernel over each input cell of
// width dxF = L/(N-1). Each sample acts as a flat cell: the spectrum is multiplied by
// S1 = sinc(dxF fx) sinc(dxF fy) and images of it appear at multiples of 1/dxF, with
// power 1 - S1^2 at each f; the images move sideways by lambda z / dxF and spoil the
// grid while they stay on it (at distances below about z_c). Its spacing L/(N-1)
// against the elements' L/N stretches the field by s = N/(N-1), which is exactly a
// propagation over z/s^2: a distance shorter by about 2z/N (every Fresnel number
// changes by about 2/N), a spectral phase error phi = pi lambda (z - z/s^2) f^2. So
// e^2 = sum P w |1 - S1 exp(i phi)|^2 + g1 (images) + gu u, with w the fraction of
// light at f that arrives on the grid (error in light that leaves does not count).
//
// RWFresnel also uses dxF, and its read-out averages four neighbouring values: the
// cell factor becomes S2 = sinc(2 dxF fx) sinc(2 dxF fy), which vanishes at the band
// edge (damping), image power cos^2(pi dxF fx) cos^2(pi dxF fy) - S2^2. Its kernel
// reaches only N/2 cells: light that travels farther is lost, and the cut ends of the
// kernel each add a copy of the field with relative amplitude sqrt(lambda z)/(2 pi R),
// R = N/2 cells (stationary phase at the cut), one copy per axis landing on the grid:
// power 2 lambda z / (pi 2R)^2 whatever the field.
#include "sampling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include <unistd.h>

#include "column_blocks.hpp"
#include "error.hpp"
#include "fft.hpp"
#include "intensity_check.hpp"
#include "parallel.hpp"
#include "uninitialised.hpp"
#include "whole_number.hpp"

namespace rw {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPowerQuantile = 0.999;  // extent and bandwidth hold this fraction of power
// A field whose lit samples beside exactly zero ones hold more than this share of its
// power has hard edges, and its verdict is measured.
constexpr double kHardEdgeShare = 1e-6;
// The fields of n x n samples a measured verdict holds at its peak: the samples, their
// spectrum, the truth at the samples, the wide grid (4) or the finer one (4, propagated
// in place; the two are not held at once), the transform's scratch (4), the intensity.
constexpr double kMeasuredFields = 12;

double sinc(double t) { return t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t); }

// Spatial frequency of index j of an unshifted discrete transform of n points over L.
double frequencyOf(int j, int n, double L) { return (j <= (n - 1) / 2 ? j : j - n) / L; }

std::string percent(double fraction) {
    char text[32];
    const double p = 100 * fraction;
    if (p < 0.1) return "below 0.1%";
    std::snprintf(text, sizeof text, p < 10 ? "%.1f%%" : "%.0f%%", p);
    return text;
}

// "by about 2.4%", or "by less than 0.1%".
std::string byAbout(double fraction) {
    return 100 * fraction < 0.1 ? "by less than 0.1%" : "by about " + percent(fraction);
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

// The power of a field along one axis of space and of frequency, and where it sits.
struct Axis {
    std::vector<double> space;      // power per position index, sum 1
    std::vector<double> frequency;  // power of the curvature-free field per frequency index, sum 1
    double centroid = 0;
};

// Lowest and highest coordinate among the middle `quantile` of a distribution over
// sorted coordinates coord(i).
template <class Coord>
void quantileRange(const std::vector<double>& sortedPower, Coord coord, double& lo, double& hi) {
    const double tail = (1 - kPowerQuantile) / 2;
    const int n = static_cast<int>(sortedPower.size());
    double sum = 0;
    int i = 0;
    for (; i < n - 1; ++i) {
        sum += sortedPower[i];
        if (sum > tail) break;
    }
    lo = coord(i);
    sum = 0;
    int k = n - 1;
    for (; k > 0; --k) {
        sum += sortedPower[k];
        if (sum > tail) break;
    }
    hi = coord(k);
}

struct Grid {
    int n;
    double L, lambda, z, dx, dxF, reach;
    double x(int i) const { return (i - n / 2) * dx; }
    double f(int j) const { return frequencyOf(j, n, L); }
    bool inside(double position) const { return std::fabs(position) <= L / 2; }
};

// Grids 1, 2, 4, ... 64 times as wide (the same spacing): those the advice weighs.
constexpr int kWidthSteps = 7;

// Where the rays of one axis arrive: the power beyond the edge of a grid 2^w times as
// wide, and the power that arrives on the grid but travels farther than RWFresnel's
// kernel reaches.
struct RayLosses {
    std::array<double, kWidthSteps> lost{};
    double beyondReach = 0;
};

// Where the rays of each position of the axis arrive before their sideways shift: the
// part of the arrival's sum that its formula forms first.
std::vector<double> rayBases(const Grid& g, const Axis& a, double m) {
    std::vector<double> base(g.n);
    for (int i = 0; i < g.n; ++i) base[i] = a.centroid + (g.x(i) - a.centroid) * m;
    return base;
}

// The rays of every pair of a position and a frequency of the axis, once for all the
// widths: a plain sum in pair order, so that 1 - lost, which the errors divide by and
// which may be tiny, keeps its digits. Allocates nothing: it runs on the pool's threads.
RayLosses rayLosses(const Grid& g, const Axis& a, const std::vector<double>& base) {
    std::array<double, kWidthSteps> halfWidth;
    for (int w = 0; w < kWidthSteps; ++w) halfWidth[w] = double(1 << w) * g.L / 2;
    RayLosses losses;
    for (int j = 0; j < g.n; ++j) {
        const double q = a.frequency[j];
        if (q == 0) continue;
        const double shift = g.lambda * g.z * g.f(j);
        for (int i = 0; i < g.n; ++i) {
            const double p = a.space[i];
            if (p == 0) continue;
            const double arrival = base[i] + shift;
            const double distance = std::fabs(arrival);
            if (distance > halfWidth[0]) {
                for (int w = 0; w < kWidthSteps && distance > halfWidth[w]; ++w) losses.lost[w] += p * q;
            } else if (std::fabs(arrival - g.x(i)) > g.reach) {
                losses.beyondReach += p * q;
            }
        }
    }
    return losses;
}

// Fraction of the light along one axis that stays on the grid after moving sideways by
// `shift` in either direction (averaged); none when the shift is beyond `limit`.
double stayingFraction(const Grid& g, const std::vector<double>& space, double shift, double limit) {
    if (shift > limit) return 0;
    double sum = 0;
    for (int i = 0; i < g.n; ++i)
        sum += space[i] * 0.5 * (g.inside(g.x(i) + shift) + g.inside(g.x(i) - shift));
    return sum;
}

// Fraction of the light along one axis that is still on the grid after moving by `shift`.
double arrivingFraction(const Grid& g, const std::vector<double>& space, double shift) {
    double sum = 0;
    for (int i = 0; i < g.n; ++i)
        if (g.inside(g.x(i) + shift)) sum += space[i];
    return sum;
}

// Power of a tail f^-alpha (f in units of the band edge) that the sampled spectrum shows
// in the ring a < f <= b: its own part plus the parts folded in from beyond the band
// (aliasing), from the images centred at every even multiple c = 2k of the band edge,
// k = 1 .. 1000. The first images are summed term by term, the rest by the
// Euler-Maclaurin formula (exact to rounding here: the terms are smooth and slowly
// varying there). The terms of each edge of a ring are had once (RingEdge), so that
// neighbouring rings share those of their common edge.
constexpr int kExplicitImages = 24, kLastImage = 1000;

// The terms of one edge x: x^e, (2k -/+ x)^e for the explicit images, and the
// Euler-Maclaurin sums over the rest for the offsets -x and x (e = 1 - alpha).
struct RingEdge {
    double power, minus[kExplicitImages], plus[kExplicitImages], tailMinus, tailPlus;
};

RingEdge ringEdge(double alpha, double x) {
    const double e = 1 - alpha;
    RingEdge edge;
    edge.power = std::pow(x, e);
    for (int k = 1; k <= kExplicitImages; ++k) {
        const double c = 2.0 * k;
        edge.minus[k - 1] = std::pow(c - x, e);
        edge.plus[k - 1] = std::pow(c + x, e);
    }
    // Sum over k = p .. q of (2k + s)^e.
    const double p = kExplicitImages + 1, q = kLastImage;
    auto tail = [&](double s) {
        const double lo = 2 * p + s, hi = 2 * q + s;
        const double ratio = std::log(hi / lo);
        const double integral = e + 1 == 0 ? ratio / 2 : std::pow(lo, e + 1) * std::expm1((e + 1) * ratio) / (2 * (e + 1));
        auto derivative = [&](int order, double x) {  // d^order/dk^order of (2k + s)^e at 2k + s = x
            double f = std::pow(x, e - order);
            for (int j = 0; j < order; ++j) f *= 2 * (e - j);
            return f;
        };
        return integral + 0.5 * (std::pow(lo, e) + std::pow(hi, e)) +
               (derivative(1, hi) - derivative(1, lo)) / 12 - (derivative(3, hi) - derivative(3, lo)) / 720 +
               (derivative(5, hi) - derivative(5, lo)) / 30240;
    };
    edge.tailMinus = tail(-x);
    edge.tailPlus = tail(x);
    return edge;
}

// The ring between the edges a and b.
double foldedRingPower(double alpha, const RingEdge& a, const RingEdge& b) {
    double sum = a.power - b.power;
    for (int k = 0; k < kExplicitImages; ++k) sum += b.minus[k] - a.minus[k] + a.plus[k] - b.plus[k];
    sum += b.tailMinus - a.tailMinus + a.tailPlus - b.tailPlus;
    return sum / (alpha - 1);
}

double foldedRingPower(double alpha, double a, double b) {
    return foldedRingPower(alpha, ringEdge(alpha, a), ringEdge(alpha, b));
}

// The tail exponent alpha whose folded ring powers have the ratio `outer / inner` for
// the rings (a, b] and (b, c] (the ratio falls as alpha grows); 1.2 for a tail that
// hardly falls, 60 for one that falls off a cliff.
double tailExponent(double inner, double outer, double a, double b, double c) {
    auto ratioAt = [=](double alpha) {
        const RingEdge middle = ringEdge(alpha, b);
        return foldedRingPower(alpha, middle, ringEdge(alpha, c)) / foldedRingPower(alpha, ringEdge(alpha, a), middle);
    };
    const double ratio = inner > 0 ? outer / inner : INFINITY;
    double lo = 1.2, hi = 60;
    if (ratio >= ratioAt(lo)) return lo;
    if (ratio <= ratioAt(hi)) return hi;
    for (int k = 0; k < 50; ++k) {
        const double mid = 0.5 * (lo + hi);
        (ratioAt(mid) > ratio ? lo : hi) = mid;
    }
    return hi;
}

// Power beyond the band edge, extrapolated from the rings of max(|fx|, |fy|) / f_N in
// (1/4, 1/2], (1/2, 3/4] and (3/4, 1] (powers second, third, outer) with a tail falling
// as f^-alpha, aliasing included: alpha fitted to the two outer rings (2 for a hard
// edge). A tail that steepens from the inner pair of rings to the outer pair (a smooth
// field, a Gaussian spectrum) is extrapolated steeper still, by the same change of
// slope per octave. The two fits (tailFit) are apart, so they may run on two threads.
enum class TailFit { Outer, Inner };

double tailFit(TailFit fit, double second, double third, double outer) {
    if (outer <= 0) return 0;  // not needed
    return fit == TailFit::Outer ? tailExponent(third, outer, 0.5, 0.75, 1) : tailExponent(second, third, 0.25, 0.5, 0.75);
}

double beyondBand(double outer, double alphaOuter, double alphaInner) {
    if (outer <= 0) return 0;
    const double steepening = std::max(0.0, alphaOuter - alphaInner);
    const double alpha = std::min(60.0, alphaOuter + steepening * std::log(1.2 / 0.87) / std::log(0.87 / 0.61));
    return std::min(1.0, outer / foldedRingPower(alpha, 0.75, 1) / (alpha - 1));
}

// The power of `count` samples, summed in sample order on the calling thread: a plain
// sum, so that the shares below (and the power near 1 that a wide beam loses, whose
// rest 1 - lost the errors divide by) keep the digits of the plain formula.
double plainPower(const Complex* v, std::size_t count) {
    double total = 0;
    for (std::size_t k = 0; k < count; ++k) total += std::norm(v[k]);
    return total;
}

// The power of the n x n samples per column and per row, each term norm(v) / divisor,
// summed in index order along its column or row, over the thread pool: the same for any
// thread count.
void powerAlongAxes(const Complex* v, int n, double divisor, std::vector<double>& perColumn,
                    std::vector<double>& perRow) {
    perColumn.assign(n, 0.0);
    perRow.assign(n, 0.0);
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c) {
            double sum = 0;
            for (const Complex *p = v + std::size_t(c) * n, *end = p + n; p < end; ++p) sum += std::norm(*p) / divisor;
            perColumn[c] = sum;
        }
    });
    constexpr std::size_t kRowsPerBlock = 64;
    forEachChunkOf(std::size_t(n), kRowsPerBlock, 1.0 * n, [&](std::size_t r0, std::size_t r1) {
        for (int c = 0; c < n; ++c) {
            const Complex* column = v + std::size_t(c) * n;
            for (std::size_t r = r0; r < r1; ++r) perRow[r] += std::norm(column[r]) / divisor;
        }
    });
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void notJudged(PropagatorAdvice& a, const std::string& reason) {
    a.ok = a.fieldOk = a.intensityOk = false;
    a.predictedError = a.intensityError = kNaN;
    a.reason = reason;
}

// The field judgement. `errorPower` is a fraction of the field's power; the error is
// relative to the light that arrives on the grid, a share `remaining` of it. When hardly
// any arrives, nothing on the grid can be trusted. Returns its one-line reason.
// The reason when less than 1% of the light arrives on the grid.
std::string leftTheGrid(double remaining) {
    const std::string share = remaining <= 0 ? "none" : 100 * remaining < 0.1 ? "less than 0.1%" : "only " + percent(remaining);
    return "the light leaves the grid: " + share + " of its power arrives on it";
}

std::string judgeField(PropagatorAdvice& a, double errorPower, double remaining, const std::string& cause,
                       double tolerance) {
    if (remaining < 0.01) {  // an error relative to almost no light says nothing
        a.predictedError = INFINITY;
        a.fieldOk = false;
        return leftTheGrid(remaining);
    }
    a.predictedError = std::sqrt(std::max(errorPower, 0.0) / remaining);
    a.fieldOk = a.predictedError <= tolerance;
    std::string reason = (a.fieldOk ? "ok, predicted error " : "predicted error ") + percent(a.predictedError);
    if (!a.fieldOk) reason += ": " + (remaining < 0.5 ? std::string("most of the light leaves the grid") : cause);
    return reason;
}

// The intensity judgement: `error` over the brightest samples, `outside` the power that
// wraps around or is lost. Returns its one-line reason.
std::string judgeIntensity(PropagatorAdvice& a, double error, double outside, const char* outsideFate,
                           const std::string& cause, double tolerance) {
    if (outside > 0.99) {  // the intensity of almost no light says nothing
        a.intensityError = INFINITY;
        a.intensityOk = false;
        return leftTheGrid(1 - outside);
    }
    a.intensityError = error;
    a.intensityOk = error <= tolerance && outside <= tolerance;
    if (a.intensityOk)
        return "ok: a finer or wider grid changes the intensity " + byAbout(error);
    std::string reason = "the intensity changes " + byAbout(error) + " on a finer or wider grid";
    if (outside > tolerance || (outside > 0.3 * tolerance && outside >= error * error))
        return reason + ": " + percent(outside) + " of the power " + outsideFate;
    return reason + ": " + cause;
}

// The cause among named error terms that contributes most.
struct Term {
    double value;
    const char* cause;
};
std::string dominant(std::initializer_list<Term> terms) {
    const Term* best = terms.begin();
    for (const Term& t : terms)
        if (t.value > best->value) best = &t;
    return best->cause;
}

std::string memoryText(double bytes) {
    char text[32];
    const double mib = bytes / (1024.0 * 1024.0);
    if (mib < 1024)
        std::snprintf(text, sizeof text, "%.0f MiB", std::max(1.0, std::ceil(mib)));
    else
        std::snprintf(text, sizeof text, "%.1f GiB", mib / 1024);
    return text;
}

// Per-axis factors of the integrating propagators, by frequency index: their cell
// factors sinc(dxF f) and sinc(2 dxF f), RWFresnel's read-out cos^2(pi dxF f), and
// exp(i phi) of the distance their spacing shortens (4 sin^2(phi/2) = 2 - 2 Re exp(i phi)).
struct CellFactors {
    std::vector<double> cell1, cell2, averaged;
    std::vector<Complex> shortPhase;
};

CellFactors cellFactors(const Grid& g) {
    const int n = g.n;
    const double shorter = g.z - g.z * (double(n - 1) / n) * (double(n - 1) / n);
    CellFactors k;
    k.cell1.resize(n);
    k.cell2.resize(n);
    k.averaged.resize(n);
    k.shortPhase.resize(n);
    for (int j = 0; j < n; ++j) {
        const double f = g.f(j), c = std::cos(kPi * g.dxF * f);
        k.cell1[j] = sinc(g.dxF * f);
        k.cell2[j] = sinc(2 * g.dxF * f);
        k.averaged[j] = c * c;
        k.shortPhase[j] = std::polar(1.0, kPi * g.lambda * shorter * f * f);
    }
    return k;
}

// The spectrum's power by quarter of the band (of max(|fx|, |fy|) / f_N), and the
// integrating propagators' error terms, as shares of the power: plain sums in sample
// order (their ratio to the light that arrives, which may be tiny, keeps its digits).
// Each group of three is its own sum, so the groups may be had on three threads.
struct SpectrumTerms {
    double secondQuarter = 0, thirdQuarter = 0, outerQuarter = 0;
    double dampForward = 0, scaleForward = 0, imagesForward = 0;
    double dampFresnel = 0, scaleFresnel = 0, imagesFresnel = 0;
};

enum class TermGroup { Quarters, Forward, Fresnel };

void addSpectrumTerms(TermGroup group, const Grid& g, const Complex* spectrum, double total,
                      const std::vector<double>& arrivesX, const std::vector<double>& arrivesY, const CellFactors& k,
                      SpectrumTerms& terms) {
    const int n = g.n;
    SpectrumTerms t;  // local: the groups run on several threads, and their sums stay in registers
    const double fN = 1 / (2 * g.dx);
    for (int c = 0; c < n; ++c) {
        const double fx = g.f(c);
        for (int r = 0; r < n; ++r) {
            const double p = std::norm(spectrum[std::size_t(c) * n + r]) / total;
            if (group == TermGroup::Quarters) {
                const double fy = g.f(r);
                const double band = std::max(std::fabs(fx), std::fabs(fy)) / fN;
                if (band > 0.75)
                    t.outerQuarter += p;
                else if (band > 0.5)
                    t.thirdQuarter += p;
                else if (band > 0.25)
                    t.secondQuarter += p;
                continue;
            }
            const double w = p * arrivesX[c] * arrivesY[r];
            const double phaseError = 2 - 2 * (k.shortPhase[c] * k.shortPhase[r]).real();  // 4 sin^2(phi/2)
            if (group == TermGroup::Forward) {
                const double s1 = k.cell1[c] * k.cell1[r];
                t.dampForward += w * (1 - s1) * (1 - s1);
                t.scaleForward += w * s1 * phaseError;
                t.imagesForward += p * (1 - s1 * s1);
            } else {
                const double s2 = k.cell2[c] * k.cell2[r];
                t.dampFresnel += w * (1 - s2) * (1 - s2);
                t.scaleFresnel += w * s2 * phaseError;
                t.imagesFresnel += p * std::max(0.0, k.averaged[c] * k.averaged[r] - s2 * s2);
            }
        }
    }
    if (group == TermGroup::Quarters) {
        terms.secondQuarter = t.secondQuarter;
        terms.thirdQuarter = t.thirdQuarter;
        terms.outerQuarter = t.outerQuarter;
    } else if (group == TermGroup::Forward) {
        terms.dampForward = t.dampForward;
        terms.scaleForward = t.scaleForward;
        terms.imagesForward = t.imagesForward;
    } else {
        terms.dampFresnel = t.dampFresnel;
        terms.scaleFresnel = t.scaleFresnel;
        terms.imagesFresnel = t.imagesFresnel;
    }
}

// Samples exactly zero beside samples that carry light: the edge of a hard aperture or
// mask, whose detail beyond the band the spectrum's tail cannot predict. The share of the
// power in the lit samples beside such an edge, pairs across the seam counted for a
// periodic field.
double hardEdgeShare(const Complex* u, int n, double total, bool periodic) {
    std::vector<double> columnPeak(n);
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c) {
            double peak = 0;
            for (const Complex *v = u + std::size_t(c) * n, *end = v + n; v < end; ++v) peak = std::max(peak, std::norm(*v));
            columnPeak[c] = peak;
        }
    });
    const double faint = 1e-6 * *std::max_element(columnPeak.begin(), columnPeak.end());
    const std::array<double, 1> share = sumOverColumnBlocks<1>(n, n, 3.0, [&](int c0, int c1, std::array<double, 1>& sum) {
        auto pair = [&](Complex a, Complex b) {
            const bool zeroA = a == Complex(0.0), zeroB = b == Complex(0.0);
            if (zeroA == zeroB) return;
            const double lit = std::norm(zeroA ? b : a);
            if (lit > faint) sum[0] += lit;
        };
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < n; ++r) {
                const Complex v = u[std::size_t(c) * n + r];
                if (c + 1 < n || periodic) pair(v, u[std::size_t((c + 1) % n) * n + r]);
                if (r + 1 < n || periodic) pair(v, u[std::size_t(c) * n + (r + 1) % n]);
            }
    });
    return share[0] / total;
}

// Whether the field continues across its grid's seam along one axis (axis 0: its last
// column into its first; 1: its last row into its first). It does when its spectrum
// along that axis lies on the multiples of its strongest order (the grid holds whole
// periods: a seam would spread power between them), or when the jump across the seam is
// no larger than three times the mean jump between neighbours.
bool continuesAcrossSeam(const Complex* u, int n, int axis, const std::vector<double>& spectrum) {
    int strongest = 0;
    double strongestPower = 0, ac = 0;
    for (int j = 1; j <= n / 2; ++j) {
        const double p = spectrum[j] + (j != n - j ? spectrum[n - j] : 0.0);
        ac += p;
        if (p > strongestPower) strongestPower = p, strongest = j;
    }
    if (!(ac > 0)) return true;  // constant along the axis
    if (strongest >= 2) {
        double off = 0;
        for (int j = 1; j < n; ++j)
            if (j % strongest != 0 && (n - j) % strongest != 0) off += spectrum[j];
        if (off <= 1e-6 * ac) return true;
    }
    // Per column: its jumps to the next along the axis, across the seam, and its power.
    const std::array<double, 3> sums = sumOverColumnBlocks<3>(n, n, 3.0, [&](int c0, int c1, std::array<double, 3>& t) {
        for (int c = c0; c < c1; ++c) {
            const Complex* column = u + std::size_t(c) * n;
            for (int r = 0; r < n; ++r) t[2] += std::norm(column[r]);
            if (axis == 1) {
                for (int r = 0; r + 1 < n; ++r) t[0] += std::norm(column[r + 1] - column[r]);
                t[1] += std::norm(column[0] - column[n - 1]);
            } else {
                const Complex* next = u + std::size_t((c + 1) % n) * n;
                for (int r = 0; r < n; ++r) t[c + 1 < n ? 0 : 1] += std::norm(next[r] - column[r]);
            }
        }
    });
    const double interior = sums[0], seam = sums[1], power = sums[2];
    return seam <= 3 * interior / (n - 1) + 1e-12 * power;
}

// The field on a grid twice as fine (2n x 2n, sample (2r, 2c) at the field's (r, c)): the
// field without its fitted curvature, V, interpolated linearly along each axis, then the
// curvature put back exactly. A sample on the border between a lit cell and a dark one
// gets half the light: a hard edge stays on its cells' border, where the samples place
// it. Beyond the grid there is no light, or, for a periodic field, the grid's other side.
UninitialisedSamples refinedByTwo(const Complex* u, const Grid& g, double kappa, double cx, double cy, bool periodic) {
    const int n = g.n, n2 = 2 * n;
    std::vector<Complex> curve(n), curveY(n), fineCurve(n2), fineCurveY(n2);
    for (int i = 0; i < n; ++i) {
        curve[i] = std::polar(1.0, -0.5 * kappa * (g.x(i) - cx) * (g.x(i) - cx));
        curveY[i] = std::polar(1.0, -0.5 * kappa * (g.x(i) - cy) * (g.x(i) - cy));
    }
    for (int i = 0; i < n2; ++i) {
        const double x = (i - n) * g.dx / 2;
        fineCurve[i] = std::polar(1.0, 0.5 * kappa * (x - cx) * (x - cx));
        fineCurveY[i] = std::polar(1.0, 0.5 * kappa * (x - cy) * (x - cy));
    }
    // V at the field's sample (r, c); beyond the grid dark, or the other side's.
    auto v = [&](int r, int c) {
        if (r == n || c == n) {
            if (!periodic) return Complex(0.0);
            r %= n;
            c %= n;
        }
        const Complex value = u[std::size_t(c) * n + r];
        return kappa == 0 ? value : value * (curve[c] * curveY[r]);
    };
    UninitialisedSamples fine = uninitialisedSamples(sampleCount(n2));
    forEachColumnBlock(n2, n2, 8.0, [&](int c0, int c1) {
        for (int fc = c0; fc < c1; ++fc) {
            const int c = fc / 2;
            Complex* column = fine.get() + std::size_t(fc) * n2;
            for (int r = 0; r < n; ++r) {
                Complex at = v(r, c), below = v(r + 1, c);
                if (fc % 2) {  // halfway to the next column
                    at = 0.5 * (at + v(r, c + 1));
                    below = 0.5 * (below + v(r + 1, c + 1));
                }
                column[2 * r] = at * (fineCurve[fc] * fineCurveY[2 * r]);
                column[2 * r + 1] = 0.5 * (at + below) * (fineCurve[fc] * fineCurveY[2 * r + 1]);
            }
        }
    });
    return fine;
}

// The phase mismatch of the images a periodic grid folds in: light at the grid frequency
// f + k/dx (k = +-1) beyond the band is propagated by RWForvard with the phase of f. The
// mean of |1 - exp(i dphi)|^2 over the outer quarter of the band along either axis,
// weighed by the spectrum's power there: 2 for phases that do not agree, 0 where they
// agree (as at the Talbot distance of an object whose orders the grid samples whole).
double foldedPhaseMismatch(const Grid& g, const std::vector<double>& spectrumX, const std::vector<double>& spectrumY) {
    const double fN = 1 / (2 * g.dx), alias = 1 / g.dx;
    double weight = 0, sum = 0;
    for (const std::vector<double>* spectrum : {&spectrumX, &spectrumY}) {
        for (int j = 0; j < g.n; ++j) {
            const double f = g.f(j), p = (*spectrum)[j];
            if (std::fabs(f) <= 0.75 * fN || p == 0) continue;
            double mismatch = 0;
            for (int k : {-1, 1}) {
                const double fk = f + k * alias;
                mismatch += 0.5 * std::norm(Complex(1.0) - std::polar(1.0, kPi * g.lambda * g.z * (fk * fk - f * f)));
            }
            weight += p;
            sum += p * mismatch;
        }
    }
    return weight > 0 ? sum / weight : 2.0;
}

// The fields RWForvard holds at its peak on an n x n grid: its input, its output, its
// two work planes, and the host's copy of the output on return.
double forvardMemory(double n) { return 4 * n * n * 16; }

}  // namespace

double usableMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? 0.5 * double(pages) * double(page) : 4.0 * 1024 * 1024 * 1024;
}

SamplingReport adviseSampling(double z, const FieldIn& in, const SamplingOptions& options, double memoryLimit) {
    const double tolerance = options.tolerance;
    if (memoryLimit <= 0) memoryLimit = usableMemory();
    const int n = in.n;
    const GridParams& params = in.params;
    if (!std::isfinite(z)) throw Error("Propagation distance must be finite.");
    if (!std::isfinite(params.size) || params.size == 0 || !std::isfinite(params.lambda) ||
        params.lambda <= 0 || !std::isfinite(params.curvature) || !std::isfinite(params.fftCount))
        throw Error("The field's size must be finite and nonzero and its wavelength positive.");

    SamplingReport report;
    report.spacing = params.size / n;
    report.criticalDistance = n * report.spacing * report.spacing / params.lambda;
    report.focusDistance = std::numeric_limits<double>::infinity();
    report.suggestedSize = params.size;
    report.suggestedN = n;
    report.suggestedError = kNaN;
    PropagatorAdvice* const all[] = {&report.forvard, &report.fresnel, &report.forward};

    const long long transforms = truncateToWhole(params.fftCount);
    if (transforms != 0) {
        const std::string why = "the field is in the Fourier domain (fft_count " + std::to_string(transforms) +
                                "); propagating it does not model free space";
        for (PropagatorAdvice* a : all) notJudged(*a, why);
        report.suggestion = "Transform the field back to the spatial domain with RWFieldFFT first.";
        return report;
    }

    Grid g;
    g.n = n;
    g.L = std::fabs(params.size);
    g.lambda = params.lambda;
    g.z = z;
    g.dx = g.L / n;
    g.dxF = g.L / (n - 1);
    g.reach = (n / 2) * g.dxF;

    // The samples as complex values; a field in spherical coordinates gets its wavefront
    // curvature back, the lens phase of focal length 1/curvature that RWConvert applies.
    const bool spherical = params.curvature != 0;
    const std::size_t nn = sampleCount(n);
    const UninitialisedSamples samples = uninitialisedSamples(nn);
    Complex* const u = samples.get();
    // Counted on the way: the samples that are not finite, and those that are not real
    // numbers of at least 0 (without any, the field's phase is flat).
    const std::array<double, 2> counts = sumOverColumnBlocks<2>(n, n, spherical ? 30.0 : 1.0, [&](int c0, int c1, std::array<double, 2>& s) {
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < n; ++r) {
                const std::size_t k = std::size_t(c) * n + r;
                u[k] = in.sample(k);
                if (!std::isfinite(u[k].real()) || !std::isfinite(u[k].imag())) s[0] += 1;
                if (spherical)
                    u[k] *= std::polar(1.0, -kPi * params.curvature * (g.x(c) * g.x(c) + g.x(r) * g.x(r)) / g.lambda);
                if (u[k].imag() != 0 || !(u[k].real() >= 0)) s[1] += 1;
            }
    });
    if (counts[0] > 0) throw Error("The field's samples must be finite.");
    const bool flatPhase = counts[1] == 0;
    if (spherical) {
        report.note = "The field is in spherical coordinates: extent, spread and leaves_grid describe it as "
                      "RWConvert returns it in normal coordinates.";
    }

    Axis ax, ay;  // x along the columns, y along the rows
    powerAlongAxes(u, n, 1.0, ax.space, ay.space);
    const double total = plainPower(u, nn);
    if (total == 0) {
        for (PropagatorAdvice* a : all) {
            a->ok = a->fieldOk = a->intensityOk = true;
            a->predictedError = a->intensityError = 0;
            a->reason = "ok: the field carries no light";
        }
        report.suggestion = "Nothing to change: the field is zero.";
        return report;
    }
    for (int i = 0; i < n; ++i) {
        ax.space[i] /= total;
        ay.space[i] /= total;
        ax.centroid += ax.space[i] * g.x(i);
        ay.centroid += ay.space[i] * g.x(i);
    }

    auto fitCurvature = [&]() {
        // Wavefront curvature: the phase step between neighbours, regressed on position,
        // both axes pooled, each pair weighed by the product of its amplitudes. Only pairs
        // inside the resolved core count: within the smallest distance from the centroid
        // at which a step exceeds a quarter turn (beyond it a steep phase may have wrapped).
        // The pairs are visited in column blocks over the thread pool, partial sums added in
        // block order; the phase step (an arc tangent) is taken only for the pairs the
        // regression uses.
        auto forEachPair = [&](int axis, int c, auto visit) {
            for (int r = 0; r + (axis == 1) < n; ++r) {
                const Complex a = u[std::size_t(c) * n + r];
                const Complex b = axis == 0 ? u[std::size_t(c + 1) * n + r] : u[std::size_t(c) * n + r + 1];
                const Complex pair = std::conj(a) * b;
                const double xm = g.x(c) + (axis == 0) * g.dx / 2 - ax.centroid;
                const double ym = g.x(r) + (axis == 1) * g.dx / 2 - ay.centroid;
                visit(pair, axis == 0 ? xm : ym, xm * xm + ym * ym);
            }
        };
        // The pairs in blocks of 16 columns, along x and then along y, over the pool:
        // body(block, axis, c0, c1) for each; the blocks along x come first.
        constexpr int kPairColumns = 16;
        const int blocksX = (n - 1 + kPairColumns - 1) / kPairColumns, blocksY = (n + kPairColumns - 1) / kPairColumns;
        const std::size_t pairBlocks = std::size_t(blocksX + blocksY);
        auto forEachPairBlock = [&](double costPerPair, auto body) {
            forEachChunkOf(pairBlocks, 1, costPerPair * n * kPairColumns, [&](std::size_t first, std::size_t last) {
                for (std::size_t block = first; block < last; ++block) {
                    const int axis = int(block) < blocksX ? 0 : 1;
                    const int c0 = (axis == 0 ? int(block) : int(block) - blocksX) * kPairColumns;
                    body(block, axis, c0, std::min(c0 + kPairColumns, n - (axis == 0)));
                }
            });
        };
        // The largest of value(pair, radius^2) over the pairs of both axes.
        std::vector<double> largestOfBlock(pairBlocks);
        auto largestOverPairs = [&](auto value) {
            forEachPairBlock(4.0, [&](std::size_t block, int axis, int c0, int c1) {
                double v = -INFINITY;
                for (int c = c0; c < c1; ++c)
                    forEachPair(axis, c, [&](Complex pair, double, double radius2) { v = std::max(v, value(pair, radius2)); });
                largestOfBlock[block] = v;
            });
            double largest = -INFINITY;
            for (double v : largestOfBlock) largest = std::max(largest, v);
            return largest;
        };
        const double strongest2 = std::max(0.0, largestOverPairs([](Complex pair, double) { return std::norm(pair); }));
        // A step beyond a quarter turn: the pair's real part is negative.
        const double core2 = -largestOverPairs([&](Complex pair, double radius2) {
            return pair.real() < 0 && std::norm(pair) > 1e-6 * strongest2 ? -radius2 : -INFINITY;
        });
        // The regression's sums per block, each axis's blocks added in order.
        std::vector<std::array<double, 5>> partial(pairBlocks);  // weight, w x, w slope, w x^2, w x slope
        forEachPairBlock(40.0, [&](std::size_t block, int axis, int c0, int c1) {
            std::array<double, 5> t{};  // local, so that the sums stay in registers
            for (int c = c0; c < c1; ++c)
                forEachPair(axis, c, [&](Complex pair, double x, double radius2) {
                    if (radius2 >= core2 || (pair.real() == 0 && pair.imag() == 0)) return;
                    const double w = std::abs(pair), slope = std::arg(pair) / g.dx;
                    t[0] += w;
                    t[1] += w * x;
                    t[2] += w * slope;
                    t[3] += w * x * x;
                    t[4] += w * x * slope;
                });
            partial[block] = t;
        });
        double covariance = 0, variance = 0;
        for (int axis = 0; axis < 2; ++axis) {
            double t[5] = {};
            for (int block = axis == 0 ? 0 : blocksX, end = axis == 0 ? blocksX : blocksX + blocksY; block < end; ++block)
                for (int k = 0; k < 5; ++k) t[k] += partial[block][k];
            if (t[0] > 0) {
                covariance += t[4] - t[1] * t[2] / t[0];
                variance += t[3] - t[1] * t[1] / t[0];
            }
        }
        return variance > 0 ? covariance / variance : 0.0;
    };
    // A field of real samples at least 0 has none: its every step is 0, for which the fit
    // gives +-0.
    const double kappa = flatPhase ? 0.0 : fitCurvature();
    const double m = 1 + g.lambda * z * kappa / (2 * kPi);
    if (kappa != 0) report.focusDistance = -2 * kPi / (g.lambda * kappa);

    // Spectra: of the field with its curvature taken out, and then, in the same memory,
    // of the field itself. Without curvature (kappa 0, every factor 1) the two have the
    // same power, sample for sample, and the field's serves for both.
    std::vector<double> spectrumX, spectrumY;
    const UninitialisedSamples spectrumMemory = uninitialisedSamples(nn);
    Complex* const spectrum = spectrumMemory.get();
    if (kappa != 0) {
        std::vector<Complex> fx(n), fy(n);
        for (int i = 0; i < n; ++i) {
            const double dxc = g.x(i) - ax.centroid, dyr = g.x(i) - ay.centroid;
            fx[i] = std::polar(1.0, -0.5 * kappa * dxc * dxc);
            fy[i] = std::polar(1.0, -0.5 * kappa * dyr * dyr);
        }
        forEachColumnBlock(n, n, 2.0, [&](int c0, int c1) {
            for (int c = c0; c < c1; ++c)
                for (int r = 0; r < n; ++r) spectrum[std::size_t(c) * n + r] = u[std::size_t(c) * n + r] * (fx[c] * fy[r]);
        });
        fft::transform2d(spectrum, n, -1, 1.0);
        powerAlongAxes(spectrum, n, plainPower(spectrum, nn), ax.frequency, ay.frequency);
    }
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        std::copy(u + std::size_t(c0) * n, u + std::size_t(c1) * n, spectrum + std::size_t(c0) * n);
    });
    fft::transform2d(spectrum, n, -1, 1.0);
    const double spectrumTotal = plainPower(spectrum, nn);
    powerAlongAxes(spectrum, n, spectrumTotal, spectrumX, spectrumY);
    if (kappa == 0) {
        ax.frequency = spectrumX;
        ay.frequency = spectrumY;
    }

    // Extent, bandwidth and the predicted extent after z.
    const double fN = 1 / (2 * g.dx);
    {
        auto sortedByFrequency = [n](const std::vector<double>& byIndex) {
            std::vector<double> sorted(n);
            for (int s = 0; s < n; ++s) sorted[s] = byIndex[((s - n / 2) % n + n) % n];
            return sorted;
        };
        auto position = [&g](int i) { return g.x(i); };
        auto frequency = [&g, n](int s) { return (s - n / 2) / g.L; };
        for (const Axis* a : {&ax, &ay}) {
            double lo, hi, flo, fhi;
            quantileRange(a->space, position, lo, hi);
            report.extent = std::max({report.extent, std::fabs(lo), std::fabs(hi)});
            quantileRange(sortedByFrequency(a->frequency), frequency, flo, fhi);
            for (double start : {lo, hi})
                for (double f : {flo, fhi})
                    report.predictedExtent = std::max(
                        report.predictedExtent, std::fabs(a->centroid + (start - a->centroid) * m + g.lambda * z * f));
        }
        for (const std::vector<double>* s : {&spectrumX, &spectrumY}) {
            double flo, fhi;
            quantileRange(sortedByFrequency(*s), frequency, flo, fhi);
            report.bandwidth = std::max({report.bandwidth, std::fabs(flo), std::fabs(fhi)});
        }
    }

    // A field declared periodic must continue across its grid's seam; one that does not
    // is judged as the finite piece it is.
    report.seam = options.periodic && !(continuesAcrossSeam(u, n, 0, spectrumX) && continuesAcrossSeam(u, n, 1, spectrumY));
    const bool periodic = options.periodic && !report.seam;
    if (report.seam)
        report.note += std::string(report.note.empty() ? "" : " ") +
                       "The field is not periodic on its grid: its last column or row does not continue into "
                       "its first, so it is judged as one finite piece ('periodic' needs whole periods on the grid).";

    // Fraction of the light at each frequency that arrives on the grid (for a beam with
    // marked curvature the rays do not follow the field's own spectrum: all of it counts).
    std::vector<double> arrivesX(n, 1.0), arrivesY(n, 1.0);
    if (std::fabs(1 - m) < 0.1) {
        forEachChunkOf(std::size_t(n), 16, 2.0 * n, [&](std::size_t j0, std::size_t j1) {
            for (std::size_t j = j0; j < j1; ++j) {
                const double shift = g.lambda * z * g.f(int(j));
                arrivesX[j] = arrivingFraction(g, ax.space, shift);
                arrivesY[j] = arrivingFraction(g, ay.space, shift);
            }
        });
    }
    const CellFactors cells = cellFactors(g);

    // Where the light goes (beyond the grid's edge, and beyond a grid 2^w times as wide),
    // and the spectrum's terms: plain sums, each in order on a thread of its own.
    RayLosses raysX, raysY;
    const std::vector<double> basesX = rayBases(g, ax, m), basesY = rayBases(g, ay, m);
    SpectrumTerms terms;
    // The tail fits of the beyond-band power follow the quarters' sums on their threads,
    // each task having its own copy of those sums; beside them the kernels of the
    // integrating propagators for the intensity judgement.
    double alphaOuter = 0, alphaInner = 0;
    PropagatorFactors factors;
    const bool integrating = z > 0 && !spherical;
    if (integrating) {
        factors.forward.assign(n, 0.0);
        factors.fresnel.assign(n, 0.0);
    }
    forEachChunkOf(7, 1, 3.0 * double(nn) + 100e3, [&](std::size_t first, std::size_t last) {
        for (std::size_t task = first; task < last; ++task) {
            if (task == 0) raysX = rayLosses(g, ax, basesX);
            if (task == 1) raysY = rayLosses(g, ay, basesY);
            if (task == 2 || task == 3) {
                SpectrumTerms own;
                SpectrumTerms& q = task == 2 ? terms : own;
                addSpectrumTerms(TermGroup::Quarters, g, spectrum, spectrumTotal, arrivesX, arrivesY, cells, q);
                (task == 2 ? alphaOuter : alphaInner) = tailFit(task == 2 ? TailFit::Outer : TailFit::Inner,
                                                                q.secondQuarter, q.thirdQuarter, q.outerQuarter);
            }
            if (task == 4) addSpectrumTerms(TermGroup::Forward, g, spectrum, spectrumTotal, arrivesX, arrivesY, cells, terms);
            if (task == 5) addSpectrumTerms(TermGroup::Fresnel, g, spectrum, spectrumTotal, arrivesX, arrivesY, cells, terms);
            if (task == 6 && integrating) foldIntegratingKernels(n, g.L, g.lambda, z, factors);
        }
    });
    auto lostBeyond = [&](double widths) {
        const int w = std::min(kWidthSteps - 1, std::max(0, std::ilogb(widths)));
        return std::min(1.0, raysX.lost[w] + raysY.lost[w]);
    };
    const double beyondReach = std::min(1.0, raysX.beyondReach + raysY.beyondReach);
    const double lost = lostBeyond(1);
    const double dampForward = terms.dampForward, scaleForward = terms.scaleForward,
                 imagesForward = terms.imagesForward;
    const double dampFresnel = terms.dampFresnel, scaleFresnel = terms.scaleFresnel,
                 imagesFresnel = terms.imagesFresnel;
    const double unresolved = beyondBand(terms.outerQuarter, alphaOuter, alphaInner);

    const double imageShift = g.lambda * std::fabs(z) / g.dxF;
    const double detailShift = g.lambda * std::fabs(z) * 0.75 * fN;
    auto staying = [&](double shift, double limit) {
        return std::max(stayingFraction(g, ax.space, shift, limit), stayingFraction(g, ay.space, shift, limit));
    };
    const double imagesStayForward = staying(imageShift, INFINITY);
    const double imagesStayFresnel = staying(imageShift, g.reach);
    const double detailStaysForward = staying(detailShift, INFINITY);
    const double detailStaysFresnel = staying(detailShift, g.reach);
    const double cutKernel = 2 * g.lambda * std::fabs(z) / std::pow(kPi * 2 * g.reach, 2);

    const char* kUnresolved = "the field has detail finer than the grid resolves (raise N)";
    const char* kWraps = "light reaches the grid's edge and wraps around to the opposite side";
    const char* kDamping = "the cell integration damps the field's higher spatial frequencies";
    const char* kScale = "the spacing size/(N-1) acts as a distance about 2/N shorter (Fresnel numbers change by 2/N)";
    const char* kImages = "below the critical distance each sample acts as a flat cell whose edges diffract";
    const char* kReach = "light travels farther than the kernel's reach of N/2 cells and is lost";
    const char* kCut = "the kernel, cut at N/2 cells, leaves spurious light near the grid's edges";
    const char* kNotPeriodic = "it treats the field as one finite piece, not as one period of a periodic object";

    // The field judgement.
    const char* kFoldedOrders = "the orders beyond the band fold onto those the grid holds with other phases (raise N)";
    const double foldMismatch = periodic ? foldedPhaseMismatch(g, spectrumX, spectrumY) : 2.0;
    // Hard edges: their detail beyond the band decides, and only a finer grid shows it.
    const bool measure = z != 0 && !spherical && hardEdgeShare(u, n, total, periodic) > kHardEdgeShare;
    const double measureMemory = kMeasuredFields * double(nn) * sizeof(Complex);
    const bool measurable = measureMemory <= memoryLimit;
    report.judgedBy = measure ? (measurable ? "measurement" : "none") : "prediction";
    std::string fieldReason[3];
    if (z == 0) {
        fieldReason[0] = judgeField(report.forvard, 0, 1, "", tolerance);
    } else if (periodic) {
        // The orders beyond the band fold onto those inside; what they spoil depends on how
        // far their phases after z differ from those RWForvard gives the orders they land on.
        fieldReason[0] = judgeField(report.forvard, unresolved * foldMismatch / 2, 1, kFoldedOrders, tolerance);
    } else {
        fieldReason[0] = judgeField(report.forvard, unresolved + lost, 1 - lost,
                                    dominant({{unresolved, kUnresolved}, {lost, kWraps}}), tolerance);
    }
    const double forwardImages = imagesStayForward * imagesForward, forwardDetail = detailStaysForward * unresolved;
    const double fresnelImages = imagesStayFresnel * imagesFresnel, fresnelDetail = detailStaysFresnel * unresolved;
    if (z < 0) {
        notJudged(report.forward, "RWForward needs z >= 0 (a negative distance gives NaN)");
    } else if (z == 0) {
        fieldReason[2] = judgeField(report.forward, 0, 1, "", tolerance);
    } else {
        fieldReason[2] = judgeField(report.forward, dampForward + scaleForward + forwardImages + forwardDetail, 1 - lost,
                                    dominant({{dampForward, kDamping}, {scaleForward, kScale},
                                              {forwardImages, kImages}, {forwardDetail, kUnresolved}}),
                                    tolerance);
    }
    if (z <= 0) {
        notJudged(report.fresnel, "RWFresnel needs z > 0");
    } else {
        fieldReason[1] = judgeField(report.fresnel,
                                    dampFresnel + scaleFresnel + fresnelImages + fresnelDetail + beyondReach + cutKernel,
                                    1 - lost,
                                    dominant({{dampFresnel, kDamping}, {scaleFresnel, kScale}, {fresnelImages, kImages},
                                              {fresnelDetail, kUnresolved}, {beyondReach, kReach}, {cutKernel, kCut}}),
                                    tolerance);
    }

    if (spherical) {
        const std::string why = "the field is in spherical coordinates; this command propagates its samples "
                                "without their wavefront curvature";
        for (PropagatorAdvice* a : all) {
            a->ok = a->fieldOk = a->intensityOk = false;
            a->intensityError = kNaN;
            a->reason = why;
        }
        report.lostFraction = lost;
        report.leavesGrid = lost > kLeavesGridFraction;
        report.suggestion = "Continue in spherical coordinates with RWLensForvard or RWLensFresnel, or "
                            "F = RWConvert(F) and ask again.";
        return report;
    }

    // The intensity judgement: the light's arrival on a grid twice as wide (and, by the
    // rays, beyond it), the periodic grid's result, the integrating propagators' factors.
    if (z > 0) {
        transformIntegratingKernels(factors);
    } else {  // RWForward at z = 0 returns its input; neither is judged below 0
        factors.forward.assign(n, 1.0);
        factors.fresnel = factors.forward;
    }
    // A hard edge: measured on a grid twice as fine (and, through the wide grid, twice as
    // wide) where that fits in memory; otherwise no verdict.
    UninitialisedSamples refined;
    if (measure && measurable) refined = refinedByTwo(u, g, periodic ? 0.0 : kappa, ax.centroid, ay.centroid, periodic);
    const IntensityCheck check = checkIntensity(u, spectrum, n, g.L, g.lambda, z, factors, kIntensityRegionShare,
                                                Refinement{&refined, periodic});
    const double farAway = lostBeyond(2);
    const double outside = std::min(1.0, check.outside + farAway);
    // One period of a periodic object loses no light to RWForvard: what crosses an edge is
    // the neighbouring period's light coming in.
    report.lostFraction = periodic ? 0.0 : outside;
    report.leavesGrid = report.lostFraction > kLeavesGridFraction;
    report.wrappedFraction = report.lostFraction;
    const double detailError = std::sqrt((periodic ? foldMismatch : 2 * detailStaysForward) * unresolved);
    // Light beyond the wide grid wraps too: the error it adds grows with its amplitude.
    const double wrapError = check.outside > 1e-12 ? check.forvardError * std::sqrt(outside / check.outside)
                                                   : std::sqrt(2 * farAway);
    const double forvardError =
        periodic ? detailError : std::sqrt(wrapError * wrapError + detailError * detailError);
    std::string intensityReason[3];
    intensityReason[0] = judgeIntensity(report.forvard, forvardError, report.wrappedFraction,
                                        "wraps around to the opposite side",
                                        periodic ? kFoldedOrders : detailError > wrapError ? kUnresolved : kWraps,
                                        tolerance);
    if (z > 0 && periodic) {
        for (int p = 1; p <= 2; ++p) {
            all[p]->fieldOk = false;
            fieldReason[p] = intensityReason[p] = kNotPeriodic;
            all[p]->intensityOk = false;
            all[p]->intensityError = kNaN;
        }
    } else {
        if (z >= 0) {
            // Its transfer function holds its cell factor, images and spacing exactly.
            const double e = std::sqrt(check.forwardError * check.forwardError + 2 * forwardDetail);
            intensityReason[2] = judgeIntensity(report.forward, z == 0 ? 0.0 : e, z == 0 ? 0.0 : outside,
                                                "leaves the grid and is lost",
                                                check.forwardError * check.forwardError > 2 * forwardDetail
                                                    ? dominant({{dampForward, kDamping}, {scaleForward, kScale},
                                                                {forwardImages, kImages}})
                                                    : kUnresolved,
                                                tolerance);
        }
        if (z > 0) {
            // Its transfer function holds its read-out, images, spacing and cut kernel exactly.
            const double e = std::sqrt(check.fresnelError * check.fresnelError + 2 * fresnelDetail);
            intensityReason[1] = judgeIntensity(report.fresnel, e, outside, "leaves the grid and is lost",
                                                check.fresnelError * check.fresnelError > 2 * fresnelDetail
                                                    ? dominant({{dampFresnel, kDamping}, {scaleFresnel, kScale},
                                                                {fresnelImages, kImages}, {beyondReach, kReach},
                                                                {cutKernel, kCut}})
                                                    : kUnresolved,
                                                tolerance);
        }
    }
    if (measure) {
        // The measured errors, each times sqrt(2): a hard edge's power beyond the band falls
        // as 1/f, so the finer grid holds half of what the field's grid misses, and the
        // difference between the two grids is about 1/sqrt(2) of the error.
        const double fieldErrors[3] = {check.forvardFieldError, check.fresnelFieldError, check.forwardFieldError};
        const double intensityErrors[3] = {check.forvardError, check.fresnelError, check.forwardError};
        const std::string how = std::string("measured on a grid twice as fine") + (periodic ? "" : " and twice as wide");
        for (int p = 0; p < 3; ++p) {
            PropagatorAdvice& a = *all[p];
            if (std::isnan(a.predictedError) || (periodic && p > 0)) continue;  // not judged, or not periodic
            if (!measurable) {
                a.predictedError = a.intensityError = kNaN;
                a.fieldOk = a.intensityOk = false;
                fieldReason[p] = intensityReason[p] =
                    "cannot judge: the field has hard edges, which its spectrum cannot predict, and the grid twice as "
                    "fine that would measure them needs " + memoryText(measureMemory) + ", more than this machine can spare";
                continue;
            }
            const double remaining = p == 0 && periodic ? 1.0 : 1 - lost;
            const double e = std::sqrt(2.0) * fieldErrors[p];
            a.predictedError = e;
            a.fieldOk = e <= tolerance && remaining >= 0.01;
            fieldReason[p] = (a.fieldOk ? "ok, " : "") + how + ": the field changes " + byAbout(e);
            if (remaining < 0.01) {
                a.predictedError = INFINITY;
                fieldReason[p] = leftTheGrid(remaining);
            }
            // RWForvard's: light beyond the wide grid wraps too, and adds as its amplitude.
            const double beyondWide = p == 0 && !periodic && check.outside > 1e-12 ? std::sqrt(outside / check.outside) : 1.0;
            const double ei = std::sqrt(2.0) * intensityErrors[p] * std::max(1.0, beyondWide);
            const double out = p == 0 ? report.wrappedFraction : z == 0 ? 0.0 : outside;
            a.intensityError = ei;
            a.intensityOk = ei <= tolerance && out <= tolerance;
            intensityReason[p] = (a.intensityOk ? "ok, " : "") + how + ": the intensity changes " + byAbout(ei);
            if (!a.intensityOk && out > tolerance)
                intensityReason[p] += "; " + percent(out) + " of the power " +
                                      (p == 0 ? "wraps around to the opposite side" : "leaves the grid and is lost");
            if (out > 0.99) {
                a.intensityError = INFINITY;
                intensityReason[p] = leftTheGrid(1 - out);
            }
        }
    }
    for (int p = 0; p < 3; ++p) {
        PropagatorAdvice& a = *all[p];
        if (std::isnan(a.predictedError) && !(periodic && p > 0 && z > 0) && !(measure && !measurable))
            continue;  // not judged: reason kept
        a.ok = options.judgeField ? a.fieldOk : a.intensityOk;
        a.reason = options.judgeField ? fieldReason[p] : intensityReason[p];
    }

    // Suggestion: the propagator to use, or what to change.
    const char* names[] = {"RWForvard", "RWFresnel", "RWForward"};
    auto errorOf = [&](const PropagatorAdvice& a) { return options.judgeField ? a.predictedError : a.intensityError; };
    int best = -1;
    for (int p = 0; p < 3; ++p)
        if (all[p]->ok && (best < 0 || errorOf(*all[p]) < errorOf(*all[best]) - 1e-3)) best = p;
    const std::string zText = number(z);
    if (best >= 0) {
        const double e = errorOf(*all[best]);
        report.suggestedError = e;
        report.suggestedCall = std::string("G = ") + names[best] + "(" + zText + (best == 2 ? ", " + number(params.size) + ", " + std::to_string(n) : "") + ", F)";
        report.suggestion = std::string("Use ") + names[best] + (options.judgeField ? " (predicted error " + percent(e) + ")." :
                            ": a finer or wider grid changes the intensity " + byAbout(e) + ".");
        report.suggestedMemory = forvardMemory(n);
        return report;
    }
    std::string advice;
    const bool atFocus = report.focusDistance > 0 && std::fabs(z / report.focusDistance - 1) < 0.05;
    std::string focalCall;
    double focalWindow = 0;
    if (atFocus) {
        // The focal plane itself by a matrix Fourier transform: no lens phase is sampled, and
        // the window is chosen freely. 32 lambda f / D across holds the spot and its first
        // rings; 128 samples give lambda f / (4 D) each.
        const double f = report.focusDistance, D = 2 * report.extent;
        const double window = 32 * g.lambda * f / D;
        focalCall = "G = RWFocalPlane(" + number(f) + ", " + number(window) + ", 128, F0)";
        focalWindow = window;
        advice = "For the focal plane itself: " + focalCall + ", with F0 the field before the lens (undo "
                 "a lens applied with RWLens(-f, 0, 0, F)): a window of " + number(window) + " (32 lambda f/D) on "
                 "128 samples of " + number(window / 128) + " (lambda f/(4D)). Or ";
    }
    if (m < 0.5 && report.focusDistance > 0) {
        advice += std::string(atFocus ? "t" : "T") + "he beam converges to a focus about " + number(report.focusDistance) +
                 " ahead: let the grid follow it, applying the lens with RWLensForvard(f, z, F) (RWLensFresnel "
                 "before the focus) instead of RWLens (undo a lens already applied with RWLens(-f, 0, 0, F)), "
                 "then RWConvert; for the focal plane itself, RWFocalPlane(f, window, n, F) on the field "
                 "before the lens. ";
    }
    // A finer spacing for unresolved detail (its error falls about as the spacing for a
    // hard edge), a wider grid of the same spacing for light that reaches the edge: the
    // light beyond a grid w times as wide, by the rays, and at least the share found
    // beyond the edge now falling as 1/w (the diffraction of a hard edge).
    // Measured: the light beyond the edge, which wraps back, and the rest of the error
    // the finer grid found.
    const bool measured = measure && measurable;
    const double measuredError = options.judgeField ? report.forvard.predictedError : report.forvard.intensityError;
    const double wrapShare = measured ? (periodic ? 0.0 : std::sqrt(2 * outside)) : wrapError;
    const double detailPower =
        measured ? std::max(0.0, measuredError * measuredError - wrapShare * wrapShare)
                 : options.judgeField ? unresolved : detailError * detailError;
    const double tolerance2 = tolerance * tolerance;
    const double finer =
        detailPower > tolerance2 / 4 ? std::min(8.0, std::max(2.0, std::ceil(4 * detailPower / tolerance2))) : 1.0;
    // After padding to a grid w times as wide the light that wrapped lands beyond the
    // original window, away from the light that matters; what remains is the power beyond
    // the new edge: by the rays, and at least the share beyond the edge now falling as
    // 1/w (the diffraction of a hard edge).
    auto paddedError = [&](double widths) { return std::max(lostBeyond(widths), outside / widths); };
    const bool wider = !periodic && (wrapShare > tolerance / 2 || outside > tolerance / 2);
    double widths = 1;
    if (wider) {
        widths = 2;
        while (widths < 64 && paddedError(widths) > tolerance / 2) widths *= 2;
    }
    auto samplesFor = [&](double w) { return 2.0 * std::ceil(n * finer * w / 2); };
    bool fits = forvardMemory(samplesFor(widths)) <= memoryLimit;
    if (!fits) {
        while (widths > 1 && forvardMemory(samplesFor(widths)) > memoryLimit) widths /= 2;
    }
    const double newN = samplesFor(widths);
    const double leftWrap = wider ? paddedError(widths) : 0.0;
    const double leftDetail = detailPower / finer;
    report.suggestedError = std::sqrt(leftWrap * leftWrap + leftDetail);
    if ((finer > 1 || wider) && newN >= 8 && forvardMemory(newN) <= memoryLimit && newN <= 2147483646.0) {
        report.suggestedSize = g.L * widths;
        report.suggestedN = int(newN);
        report.suggestedMemory = forvardMemory(newN);
        const std::string memory = memoryText(report.suggestedMemory);
        if (finer == 1) {
            report.suggestedCall = "G = RWForvard(" + zText + ", RWPad(" + std::to_string(report.suggestedN) + ", F))";
            advice += "Give the light room: " + report.suggestedCall + " (" + memory + "), a grid " +
                      number(widths) + " times as wide with the same spacing, then RWPad(" + std::to_string(n) +
                      ", G) for the original window";
        } else {
            report.suggestedCall = "F = RWBegin(" + number(report.suggestedSize) + ", " + number(g.lambda) + ", " +
                                   std::to_string(report.suggestedN) + "), the same elements, then G = RWForvard(" +
                                   zText + ", F)";
            advice += std::string("Build the field on a ") + (wider ? "wider and " : "") + "finer grid: " +
                      report.suggestedCall + " (" + memory + ")";
        }
        advice += fits ? "; predicted error then " + percent(report.suggestedError) + "."
                       : ": the largest grid that fits in this machine's memory; it still leaves an error of about " +
                             percent(report.suggestedError) + ".";
    } else if (finer > 1 || wider) {
        advice += "No grid for RWForvard fits in this machine's memory";
    }
    if (wider && (!fits || finer > 1 || std::isnan(report.suggestedError) || report.suggestedError > tolerance)) {
        const double window = std::max(g.L, 2.6 * report.predictedExtent);
        advice += std::string(advice.empty() ? "" : " ") + "Or integrate directly onto a window that holds the light: G = RWForward(" +
                  zText + ", " + number(window) + ", " + std::to_string(n) + ", F) (" + memoryText(3.0 * n * n * 16) + ").";
    }
    if (advice.empty()) advice = "Try a grid twice as wide with twice the samples, then ask again.";
    if (atFocus) {  // the focal plane's call stays the one suggested
        report.suggestedCall = focalCall;
        report.suggestedSize = focalWindow;
        report.suggestedN = 128;
        report.suggestedMemory = 2.0 * n * n * 16;
        report.suggestedError = kNaN;
    }
    report.suggestion = advice;
    return report;
}

}  // namespace rw
