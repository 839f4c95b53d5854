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
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "error.hpp"
#include "fft.hpp"
#include "whole_number.hpp"

namespace rw {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPowerQuantile = 0.999;  // extent and bandwidth hold this fraction of power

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

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

int evenAtLeast(double n) {
    const double capped = std::min(n, 65536.0);
    int k = static_cast<int>(std::ceil(capped));
    return k + (k & 1);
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

// Power along one axis that arrives beyond the edge, and power that travels farther
// than RWFresnel's kernel reaches yet arrives on the grid.
void rayLosses(const Grid& g, const Axis& a, double m, double& lost, double& beyondReach) {
    lost = beyondReach = 0;
    for (int j = 0; j < g.n; ++j) {
        const double q = a.frequency[j];
        if (q == 0) continue;
        const double shift = g.lambda * g.z * g.f(j);
        for (int i = 0; i < g.n; ++i) {
            const double p = a.space[i];
            if (p == 0) continue;
            const double start = g.x(i);
            const double arrival = a.centroid + (start - a.centroid) * m + shift;
            if (!g.inside(arrival))
                lost += p * q;
            else if (std::fabs(arrival - start) > g.reach)
                beyondReach += p * q;
        }
    }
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
// (aliasing), from the images centred at every even multiple of the band edge.
double foldedRingPower(double alpha, double a, double b) {
    const double e = 1 - alpha;
    double sum = std::pow(a, e) - std::pow(b, e);
    for (int k = 1; k <= 1000; ++k) {
        const double c = 2.0 * k;
        sum += std::pow(c - b, e) - std::pow(c - a, e) + std::pow(c + a, e) - std::pow(c + b, e);
    }
    return sum / (alpha - 1);
}

// The tail exponent alpha whose folded ring powers have the ratio `outer / inner` for
// the rings (a, b] and (b, c] (the ratio falls as alpha grows); 1.2 for a tail that
// hardly falls, 60 for one that falls off a cliff.
double tailExponent(double inner, double outer, double a, double b, double c) {
    auto ratioAt = [=](double alpha) { return foldedRingPower(alpha, b, c) / foldedRingPower(alpha, a, b); };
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
// (1/4, 1/2], (1/2, 3/4] and (3/4, 1] with a tail falling as f^-alpha, aliasing
// included: alpha fitted to the two outer rings (2 for a hard edge). A tail that
// steepens from the inner pair of rings to the outer pair (a smooth field, a Gaussian
// spectrum) is extrapolated steeper still, by the same change of slope per octave.
double beyondBand(double second, double third, double outer) {
    if (outer <= 0) return 0;
    const double alphaOuter = tailExponent(third, outer, 0.5, 0.75, 1);
    const double alphaInner = tailExponent(second, third, 0.25, 0.5, 0.75);
    const double steepening = std::max(0.0, alphaOuter - alphaInner);
    const double alpha = std::min(60.0, alphaOuter + steepening * std::log(1.2 / 0.87) / std::log(0.87 / 0.61));
    return std::min(1.0, outer / foldedRingPower(alpha, 0.75, 1) / (alpha - 1));
}

// The power spectrum of the samples (a discrete transform), normalised to sum 1.
void spectrumPower(std::vector<Complex> samples, int n, std::vector<double>& power) {
    fft::transform2d(samples.data(), n, -1, 1.0);
    power.assign(samples.size(), 0.0);
    double total = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) total += power[k] = std::norm(samples[k]);
    for (double& p : power) p /= total;
}

void notJudged(PropagatorAdvice& a, const std::string& reason) {
    a.ok = false;
    a.predictedError = std::numeric_limits<double>::quiet_NaN();
    a.reason = reason;
}

// `errorPower` is a fraction of the field's power; the error is relative to the light
// that arrives on the grid, a share `remaining` of it. When hardly any arrives, nothing
// on the grid can be trusted.
void judge(PropagatorAdvice& a, double errorPower, double remaining, const std::string& cause) {
    a.predictedError = std::sqrt(std::max(errorPower, 0.0) / std::max(remaining, 1e-300));
    a.ok = a.predictedError <= kSamplingTolerance && remaining >= 0.01;
    a.reason = (a.ok ? "ok, predicted error " : "predicted error ") + percent(a.predictedError);
    if (!a.ok) a.reason += ": " + (remaining < 0.5 ? std::string("most of the light leaves the grid") : cause);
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

}  // namespace

SamplingReport adviseSampling(double z, const FieldIn& in) {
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

    const long long transforms = truncateToWhole(params.fftCount);
    if (transforms != 0) {
        const std::string why = "the field is in the Fourier domain (fft_count " + std::to_string(transforms) +
                                "); propagating it does not model free space";
        notJudged(report.forvard, why);
        notJudged(report.fresnel, why);
        notJudged(report.forward, why);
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
    std::vector<Complex> u(sampleCount(n));
    for (std::size_t k = 0; k < u.size(); ++k) {
        u[k] = in.sample(k);
        if (!std::isfinite(u[k].real()) || !std::isfinite(u[k].imag()))
            throw Error("The field's samples must be finite.");
    }
    const bool spherical = params.curvature != 0;
    if (spherical) {
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                u[std::size_t(c) * n + r] *= std::polar(1.0, -kPi * params.curvature *
                                                                 (g.x(c) * g.x(c) + g.x(r) * g.x(r)) / g.lambda);
        report.note = "The field is in spherical coordinates: extent, spread and leaves_grid describe it as "
                      "RWConvert returns it in normal coordinates.";
    }

    Axis ax, ay;  // x along the columns, y along the rows
    ax.space.assign(n, 0.0);
    ay.space.assign(n, 0.0);
    double total = 0;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double p = std::norm(u[std::size_t(c) * n + r]);
            ax.space[c] += p;
            ay.space[r] += p;
            total += p;
        }
    if (total == 0) {
        for (PropagatorAdvice* a : {&report.forvard, &report.fresnel, &report.forward}) {
            a->ok = true;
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

    // Wavefront curvature: the phase step between neighbours, regressed on position,
    // both axes pooled, each pair weighed by the product of its amplitudes. Only pairs
    // inside the resolved core count: within the smallest distance from the centroid
    // at which a step exceeds a quarter turn (beyond it a steep phase may have wrapped).
    auto forEachPair = [&](auto visit) {
        for (int axis = 0; axis < 2; ++axis)
            for (int c = 0; c + (axis == 0) < n; ++c)
                for (int r = 0; r + (axis == 1) < n; ++r) {
                    const Complex a = u[std::size_t(c) * n + r];
                    const Complex b = axis == 0 ? u[std::size_t(c + 1) * n + r] : u[std::size_t(c) * n + r + 1];
                    const Complex pair = std::conj(a) * b;
                    const double xm = g.x(c) + (axis == 0) * g.dx / 2 - ax.centroid;
                    const double ym = g.x(r) + (axis == 1) * g.dx / 2 - ay.centroid;
                    visit(axis, axis == 0 ? xm : ym, std::hypot(xm, ym), pair);
                }
    };
    double strongest = 0;
    forEachPair([&](int, double, double, Complex pair) { strongest = std::max(strongest, std::abs(pair)); });
    double core = INFINITY;
    forEachPair([&](int, double, double radius, Complex pair) {
        if (std::abs(pair) > 1e-3 * strongest && std::fabs(std::arg(pair)) > kPi / 2) core = std::min(core, radius);
    });
    double sums[2][5] = {};  // per axis: weight, w x, w slope, w x^2, w x slope
    forEachPair([&](int axis, double x, double radius, Complex pair) {
        const double w = std::abs(pair);
        if (w == 0 || radius >= core) return;
        const double slope = std::arg(pair) / g.dx;
        double* t = sums[axis];
        t[0] += w;
        t[1] += w * x;
        t[2] += w * slope;
        t[3] += w * x * x;
        t[4] += w * x * slope;
    });
    double covariance = 0, variance = 0;
    for (const double* t : sums)
        if (t[0] > 0) {
            covariance += t[4] - t[1] * t[2] / t[0];
            variance += t[3] - t[1] * t[1] / t[0];
        }
    const double kappa = variance > 0 ? covariance / variance : 0.0;
    const double m = 1 + g.lambda * z * kappa / (2 * kPi);
    if (kappa != 0) report.focusDistance = -2 * kPi / (g.lambda * kappa);

    // Spectra: of the field itself, and of the field with its curvature taken out.
    std::vector<double> power, flatPower;
    spectrumPower(u, n, power);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double dxc = g.x(c) - ax.centroid, dyr = g.x(r) - ay.centroid;
            u[std::size_t(c) * n + r] *= std::polar(1.0, -0.5 * kappa * (dxc * dxc + dyr * dyr));
        }
    spectrumPower(std::move(u), n, flatPower);
    ax.frequency.assign(n, 0.0);
    ay.frequency.assign(n, 0.0);
    std::vector<double> spectrumX(n, 0.0), spectrumY(n, 0.0);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const std::size_t k = std::size_t(c) * n + r;
            ax.frequency[c] += flatPower[k];
            ay.frequency[r] += flatPower[k];
            spectrumX[c] += power[k];
            spectrumY[r] += power[k];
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

    // Where the light goes.
    double lostX, lostY, reachX, reachY;
    rayLosses(g, ax, m, lostX, reachX);
    rayLosses(g, ay, m, lostY, reachY);
    const double lost = std::min(1.0, lostX + lostY);
    const double beyondReach = std::min(1.0, reachX + reachY);
    report.lostFraction = lost;
    report.leavesGrid = lost > kLeavesGridFraction;

    // Fraction of the light at each frequency that arrives on the grid (for a beam with
    // marked curvature the rays do not follow the field's own spectrum: all of it counts).
    std::vector<double> arrivesX(n, 1.0), arrivesY(n, 1.0);
    if (std::fabs(1 - m) < 0.1) {
        for (int j = 0; j < n; ++j) {
            const double shift = g.lambda * z * g.f(j);
            arrivesX[j] = arrivingFraction(g, ax.space, shift);
            arrivesY[j] = arrivingFraction(g, ay.space, shift);
        }
    }

    double secondQuarter = 0, thirdQuarter = 0, outerQuarter = 0;
    double dampForward = 0, scaleForward = 0, imagesForward = 0;
    double dampFresnel = 0, scaleFresnel = 0, imagesFresnel = 0;
    const double shorter = z - z * (double(n - 1) / n) * (double(n - 1) / n);
    // Per-axis factors: the cell factors are separable, and so is exp(i phi) of the
    // shorter distance, with 4 sin^2(phi/2) = 2 - 2 Re exp(i phi).
    std::vector<double> cell1(n), cell2(n), averaged(n);
    std::vector<Complex> shortPhase(n);
    for (int j = 0; j < n; ++j) {
        const double f = g.f(j), c = std::cos(kPi * g.dxF * f);
        cell1[j] = sinc(g.dxF * f);
        cell2[j] = sinc(2 * g.dxF * f);
        averaged[j] = c * c;
        shortPhase[j] = std::polar(1.0, kPi * g.lambda * shorter * f * f);
    }
    for (int c = 0; c < n; ++c) {
        const double fx = g.f(c);
        for (int r = 0; r < n; ++r) {
            const double fy = g.f(r);
            const double p = power[std::size_t(c) * n + r];
            const double band = std::max(std::fabs(fx), std::fabs(fy)) / fN;
            if (band > 0.75)
                outerQuarter += p;
            else if (band > 0.5)
                thirdQuarter += p;
            else if (band > 0.25)
                secondQuarter += p;
            const double w = p * arrivesX[c] * arrivesY[r];
            const double phaseError = 2 - 2 * (shortPhase[c] * shortPhase[r]).real();  // 4 sin^2(phi/2)
            const double s1 = cell1[c] * cell1[r];
            const double s2 = cell2[c] * cell2[r];
            dampForward += w * (1 - s1) * (1 - s1);
            scaleForward += w * s1 * phaseError;
            imagesForward += p * (1 - s1 * s1);
            dampFresnel += w * (1 - s2) * (1 - s2);
            scaleFresnel += w * s2 * phaseError;
            imagesFresnel += p * std::max(0.0, averaged[c] * averaged[r] - s2 * s2);
        }
    }
    const double unresolved = beyondBand(secondQuarter, thirdQuarter, outerQuarter);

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

    // RWForvard.
    if (z == 0) {
        judge(report.forvard, 0, 1, "");
    } else {
        judge(report.forvard, unresolved + lost, 1 - lost,
              dominant({{unresolved, kUnresolved}, {lost, kWraps}}));
    }

    // RWForward onto the same grid.
    if (z < 0) {
        notJudged(report.forward, "RWForward needs z >= 0 (a negative distance gives NaN)");
    } else if (z == 0) {
        judge(report.forward, 0, 1, "");
    } else {
        const double images = imagesStayForward * imagesForward, detail = detailStaysForward * unresolved;
        judge(report.forward, dampForward + scaleForward + images + detail, 1 - lost,
              dominant({{dampForward, kDamping}, {scaleForward, kScale}, {images, kImages}, {detail, kUnresolved}}));
    }

    // RWFresnel.
    if (z <= 0) {
        notJudged(report.fresnel, "RWFresnel needs z > 0");
    } else {
        const double images = imagesStayFresnel * imagesFresnel, detail = detailStaysFresnel * unresolved;
        judge(report.fresnel, dampFresnel + scaleFresnel + images + detail + beyondReach + cutKernel, 1 - lost,
              dominant({{dampFresnel, kDamping}, {scaleFresnel, kScale}, {images, kImages},
                        {detail, kUnresolved}, {beyondReach, kReach}, {cutKernel, kCut}}));
    }

    if (spherical) {
        const std::string why = "the field is in spherical coordinates; this command propagates its samples "
                                "without their wavefront curvature";
        for (PropagatorAdvice* a : {&report.forvard, &report.fresnel, &report.forward}) {
            a->ok = false;
            a->reason = why;
        }
        report.suggestion = "Continue in spherical coordinates with RWLensForvard or RWLensFresnel, or "
                            "F = RWConvert(F) and ask again.";
        return report;
    }

    // Suggestion: the propagator to use, or what to change.
    const PropagatorAdvice* best = nullptr;
    const char* bestName = "";
    for (auto [a, name] : {std::pair{&report.forvard, "RWForvard"}, std::pair{&report.fresnel, "RWFresnel"},
                           std::pair{&report.forward, "RWForward"}})
        if (a->ok && (!best || a->predictedError < best->predictedError - 1e-3)) {
            best = a;
            bestName = name;
        }
    if (best) {
        report.suggestion = std::string("Use ") + bestName + " (predicted error " + percent(best->predictedError) + ").";
        return report;
    }
    std::string advice;
    if (m < 0.5 && report.focusDistance > 0) {
        advice = "The beam converges to a focus about " + number(report.focusDistance) +
                 " ahead: let the grid follow it, applying the lens with RWLensForvard(f, z, F) (RWLensFresnel "
                 "before the focus) instead of RWLens (undo a lens already applied with RWLens(-f, 0, 0, F)), "
                 "then RWConvert. ";
    }
    const double tolerance2 = kSamplingTolerance * kSamplingTolerance;
    // A finer spacing for unresolved detail (its error falls about as the spacing for a
    // hard edge), a wider grid for light that reaches the edge.
    const double finer = unresolved > tolerance2 / 4 ? std::min(8.0, std::max(2.0, 4 * unresolved / tolerance2)) : 1.0;
    const bool wider = report.leavesGrid || report.predictedExtent > g.L / 2;
    const double newSize = wider ? std::max(g.L, 2.6 * report.predictedExtent) : g.L;
    const int newN = evenAtLeast(n * finer * newSize / g.L);
    if (finer > 1 || wider) {
        report.suggestedSize = newSize;
        report.suggestedN = newN;
        advice += "For RWForvard: size " + number(newSize) + " with N = " + std::to_string(newN) + " (" +
                  (wider ? "room for the spreading light" : "") + (wider && finer > 1 ? ", " : "") +
                  (finer > 1 ? "a finer spacing for the field's detail" : "") + "), then ask again.";
    } else {
        advice += "Try a grid twice as wide with twice the samples, then ask again.";
    }
    report.suggestion = advice;
    return report;
}

}  // namespace rw
