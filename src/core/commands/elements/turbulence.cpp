#include "turbulence.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "column_blocks.hpp"
#include "counter_random.hpp"
#include "error.hpp"
#include "fft.hpp"
#include "gauss_legendre.hpp"
#include "sin_cos.hpp"
#include "thin_phase.hpp"
#include "uninitialised.hpp"
#include "whole_number.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kLevels = 1;          // levels of subharmonics (the tilt stands for the rest)
constexpr int kFarAliases = 8;      // aliases folded in up to |m|, |q| <= 8
constexpr int kNearIntervals = 64;  // the table of the eight nearest aliases over the band
constexpr int kTailIntervals = 8;   // the table of the far aliases over the band
constexpr std::uint32_t kBinStream = 0, kLowStream = 1;
constexpr std::uint64_t kTiltCounter = 1000;

class Spectrum {
public:
    explicit Spectrum(const TurbulenceSpectrum& s)
        : scale_(0.023 * std::pow(s.r0, -5.0 / 3.0)),
          f0Squared_(std::isinf(s.outerScale) ? 0.0 : 1.0 / (s.outerScale * s.outerScale)),
          // exp(-(f / fm)^2) with fm = 5.92 / (2 pi l0)
          innerFactor_(s.innerScale == 0 ? 0.0 : std::pow(kTwoPi * s.innerScale / 5.92, 2)) {}

    double operator()(double fSquared) const {
        const double v = scale_ * std::pow(fSquared + f0Squared_, -11.0 / 6.0);
        return innerFactor_ == 0 ? v : v * std::exp(-fSquared * innerFactor_);
    }
    double at(double fx, double fy) const { return (*this)(fx * fx + fy * fy); }

    // int over the square of side s centred at (cx, cy) of Phi(f) g(fx, fy) d^2f.
    template <class G>
    double overCell(double cx, double cy, double s, const GaussLegendre& rule, G&& g) const {
        double sum = 0;
        const std::size_t m = rule.node.size();
        for (std::size_t i = 0; i < m; ++i) {
            const double fx = cx + 0.5 * s * rule.node[i];
            double row = 0;
            for (std::size_t j = 0; j < m; ++j) {
                const double fy = cy + 0.5 * s * rule.node[j];
                row += rule.weight[j] * at(fx, fy) * g(fx, fy);
            }
            sum += rule.weight[i] * row;
        }
        return sum * 0.25 * s * s;
    }

    // The moment weight of a cell: int_cell Phi |f|^2 / |f_c|^2.
    double momentWeight(double cx, double cy, double s, const GaussLegendre& rule) const {
        return overCell(cx, cy, s, rule, [](double fx, double fy) { return fx * fx + fy * fy; }) /
               (cx * cx + cy * cy);
    }

private:
    double scale_, f0Squared_, innerFactor_;
};

// values(kx, ky) at (intervals + 1)^2 points of [0, h]^2, read back by bilinear
// interpolation at whole kx, ky in [0, h] (exact at the points).
class BilinearTable {
public:
    template <class Values>
    BilinearTable(int h, int intervals, Values&& values) : h_(h), intervals_(intervals), v_((intervals + 1) * (intervals + 1)) {
        for (int i = 0; i <= intervals; ++i)
            for (int j = 0; j <= intervals; ++j)
                v_[i * (intervals + 1) + j] = values(double(h) * i / intervals, double(h) * j / intervals);
    }
    double operator()(int kx, int ky) const {
        const int m = intervals_;
        const double x = double(kx) * m / h_, y = double(ky) * m / h_;
        const int i = std::min(int(x), m - 1), j = std::min(int(y), m - 1);
        const double tx = x - i, ty = y - j;
        auto t = [this, m](int a, int b) { return v_[a * (m + 1) + b]; };
        return (1 - tx) * ((1 - ty) * t(i, j) + ty * t(i, j + 1)) + tx * ((1 - ty) * t(i + 1, j) + ty * t(i + 1, j + 1));
    }

private:
    int h_, intervals_;
    std::vector<double> v_;
};

// The variances of every component of a screen on n x n samples of spacing dx.
struct ScreenVariances {
    int n = 0;
    int half = 0;                    // n / 2: the table runs over |kx|, |ky| = 0 .. half
    double dx = 0, df = 0;
    std::vector<double> binAmplitude;  // sqrt of the variance, (half + 1)^2, [|kx| (half + 1) + |ky|]
    double levelEdge[kLevels] = {}, levelCorner[kLevels] = {};  // variance per component
    double tiltVariance = 0;         // of each of the two gradients

    double bin(int kx, int ky) const {
        const double a = binAmplitude[std::size_t(std::abs(kx)) * (half + 1) + std::abs(ky)];
        return a * a;
    }
    double levelSpacing(int p) const { return df / std::pow(3.0, p + 1); }  // p from 0
    double level(int p, int a, int b) const { return (a != 0 && b != 0) ? levelCorner[p] : levelEdge[p]; }
};

ScreenVariances screenVariances(const TurbulenceSpectrum& s, int n, double dx) {
    const Spectrum phi(s);
    ScreenVariances v;
    v.n = n;
    v.half = n / 2;
    v.dx = dx;
    v.df = 1.0 / (n * dx);
    const int h = v.half;
    const double df = v.df, cell = df * df;

    // The aliases vary smoothly over the band (the nearest singularity, at a multiple of
    // 1/dx, lies outside it): the eight nearest on a table of up to 64 intervals over
    // [0, h]^2 (the bins themselves while h <= 64), the far ones (2 <= max(|m|, |q|) <=
    // kFarAliases) on kTailIntervals, each interpolated bilinearly.
    const BilinearTable nearAliases(h, std::min(h, kNearIntervals), [&phi, n, df](double kx, double ky) {
        double sum = 0;
        for (int m = -1; m <= 1; ++m)
            for (int q = -1; q <= 1; ++q)
                if (m != 0 || q != 0) sum += phi.at((kx + m * n) * df, (ky + q * n) * df);
        return sum;
    });
    const BilinearTable farAliases(h, std::min(h, kTailIntervals), [&phi, n, df](double kx, double ky) {
        double sum = 0;
        for (int m = -kFarAliases; m <= kFarAliases; ++m)
            for (int q = -kFarAliases; q <= kFarAliases; ++q)
                if (std::max(std::abs(m), std::abs(q)) >= 2) sum += phi.at((kx + m * n) * df, (ky + q * n) * df);
        return sum;
    });
    auto aliases = [&](int kx, int ky) { return nearAliases(kx, ky) + farAliases(kx, ky); };

    // The table is symmetric in |kx| <-> |ky|: each pair is computed by its smaller index.
    std::vector<double> variance(std::size_t(h + 1) * (h + 1), 0.0);
    double* const table = variance.data();
    forEachChunkOf(std::size_t(h + 1), 16, 30.0 * (h + 1), [&](std::size_t begin, std::size_t end) {
        for (int kx = int(begin); kx < int(end); ++kx)
            for (int ky = kx; ky <= h; ++ky) {
                const double w = (phi.at(kx * df, ky * df) + aliases(kx, ky)) * cell;
                table[std::size_t(kx) * (h + 1) + ky] = w;
                table[std::size_t(ky) * (h + 1) + kx] = w;
            }
    });

    const GaussLegendre fine(16), coarse(8);
    const double aliasesOfEdge = aliases(1, 0) * cell, aliasesOfCorner = aliases(1, 1) * cell;
    table[0] = 0;
    table[1] = table[std::size_t(h + 1)] = phi.momentWeight(df, 0, df, fine) + aliasesOfEdge;
    table[std::size_t(h + 1) + 1] = phi.momentWeight(df, df, df, fine) + aliasesOfCorner;

    v.binAmplitude.resize(variance.size());
    for (std::size_t k = 0; k < variance.size(); ++k) v.binAmplitude[k] = std::sqrt(variance[k]);

    for (int p = 0; p < kLevels; ++p) {
        const double d = v.levelSpacing(p);
        v.levelEdge[p] = phi.momentWeight(d, 0, d, fine);
        v.levelCorner[p] = phi.momentWeight(d, d, d, fine);
    }
    // The cell of side df / 3^kLevels left at the middle: the same division without end,
    // each ring's share of int Phi (2 pi fx)^2 (half its int Phi (2 pi)^2 |f|^2 by the
    // ring's symmetry), until a ring adds nothing.
    double d = v.levelSpacing(kLevels - 1);
    for (int ring = 0; ring < 400; ++ring) {
        d /= 3;
        auto gradient = [](double fx, double fy) { return 0.5 * kTwoPi * kTwoPi * (fx * fx + fy * fy); };
        const double add = 4 * phi.overCell(d, 0, d, coarse, gradient) + 4 * phi.overCell(d, d, d, coarse, gradient);
        v.tiltVariance += add;
        if (add <= 1e-17 * v.tiltVariance) break;
    }
    return v;
}

// The variances at r0 = 1: every variance scales as r0^(-5/3). The last grid's are kept
// (up to N = 2048, 8 MiB), so the screens of a path, which share a grid and scales,
// compute them once.
std::shared_ptr<const ScreenVariances> unitVariances(const TurbulenceSpectrum& s, int n, double dx) {
    struct Kept {
        int n = 0;
        double dx = 0, outer = 0, inner = 0;
        std::shared_ptr<const ScreenVariances> v;
    };
    static std::mutex guard;
    static Kept kept;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (kept.v && kept.n == n && kept.dx == dx && kept.outer == s.outerScale && kept.inner == s.innerScale)
            return kept.v;
    }
    TurbulenceSpectrum unit = s;
    unit.r0 = 1;
    auto v = std::make_shared<const ScreenVariances>(screenVariances(unit, n, dx));
    const std::lock_guard<std::mutex> lock(guard);
    kept = Kept{};
    if (n <= 2048) kept = Kept{n, dx, s.outerScale, s.innerScale, v};
    return v;
}

double varianceScale(const TurbulenceSpectrum& s) { return std::pow(s.r0, -5.0 / 3.0); }

// The subharmonics and the tilt, ready to add to the FFT screen: at column c and row r,
//     low = sum_j Re(colE[j][c] rowH[j][r]) + rowQ[r] + colT[c]
// (j over the levels and a = -1, +1): see lowFrequencies.
struct LowFrequencies {
    static constexpr int kTerms = 2 * kLevels;
    std::vector<Complex> colE[kTerms], rowH[kTerms];
    std::vector<double> rowQ, colT;

    double at(int r, int c) const {
        double sum = rowQ[r] + colT[c];
        for (int j = 0; j < kTerms; ++j) {
            const Complex e = colE[j][c], h = rowH[j][r];
            sum += e.real() * h.real() - e.imag() * h.imag();
        }
        return sum;
    }
    // phi[i] = Re screen[i] + at(r0 + i, c) for i < m: the same sums, with the column's
    // factors and the rows' arrays read once.
    void addTo(const Complex* screen, int r0, int c, int m, double* phi) const {
        static_assert(kTerms == 2, "two terms, one level of subharmonics");
        const double t = colT[c];
        const double e0r = colE[0][c].real(), e0i = colE[0][c].imag();
        const double e1r = colE[1][c].real(), e1i = colE[1][c].imag();
        const double* const q = rowQ.data() + r0;
        const Complex* const h0 = rowH[0].data() + r0;
        const Complex* const h1 = rowH[1].data() + r0;
        for (int i = 0; i < m; ++i) {
            double sum = q[i] + t;
            sum += e0r * h0[i].real() - e0i * h0[i].imag();
            sum += e1r * h1[i].real() - e1i * h1[i].imag();
            phi[i] = screen[i].real() + sum;
        }
    }
};

// exp(2 pi i f x) - 1, without the cancellation of cos - 1 near 0.
Complex phasorLessOne(double f, double x) {
    const double t = kTwoPi * f * x, s = std::sin(0.5 * t);
    return Complex(-2 * s * s, std::sin(t));
}

// Component (a, b) of level p is Re[c (exp(2 pi i d (a x + b y)) - 1)], d the level's
// spacing: with E_a(x) = exp(2 pi i a d x) - 1, it is Re[E_a c (E_b + 1)] + Re[c E_b],
// so the sum over the eight components of a level is
//     sum_{a = -1, 1} Re[E_a(x) H_a(y)] + Re Q(y),   H_a = sum_b c_ab (E_b(y) + 1),
//     Q = sum_{a, b != 0} c_ab E_b(y),
// a few products per sample, each term small where the frequencies are (no piston).
LowFrequencies lowFrequencies(const ScreenVariances& v, double scale, std::uint64_t seed) {
    const int n = v.n;
    LowFrequencies low;
    low.rowQ.assign(n, 0.0);
    low.colT.assign(n, 0.0);
    std::vector<double> position(n);
    for (int i = 0; i < n; ++i) position[i] = sampleCoordinate(i, n, n * v.dx);
    for (int p = 0; p < kLevels; ++p) {
        const double d = v.levelSpacing(p);
        Complex c[3][3];
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) {
                if (a == 0 && b == 0) {
                    c[1][1] = 0;
                    continue;
                }
                const NormalPair g = normalPair(seed, std::uint64_t(9 * p + 3 * (a + 1) + (b + 1)), kLowStream);
                c[a + 1][b + 1] = std::sqrt(scale * v.level(p, a, b)) * Complex(g.first, g.second);
            }
        for (int side = 0; side < 2; ++side) {
            const int a = side == 0 ? -1 : 1, j = 2 * p + side;
            low.colE[j].resize(n);
            low.rowH[j].resize(n);
            for (int i = 0; i < n; ++i) {
                low.colE[j][i] = phasorLessOne(a * d, position[i]);
                Complex h = 0;
                for (int b = -1; b <= 1; ++b)
                    h += c[a + 1][b + 1] * (b == 0 ? Complex(1) : phasorLessOne(b * d, position[i]) + 1.0);
                low.rowH[j][i] = h;
            }
        }
        for (int i = 0; i < n; ++i)
            for (int b = -1; b <= 1; b += 2) {
                const Complex e = phasorLessOne(b * d, position[i]);
                for (int a = -1; a <= 1; ++a) low.rowQ[i] += (c[a + 1][b + 1] * e).real();
            }
    }
    const NormalPair g = normalPair(seed, kTiltCounter, kLowStream);
    const double sigma = std::sqrt(scale * v.tiltVariance);
    for (int i = 0; i < n; ++i) {
        low.colT[i] = sigma * g.first * position[i];
        low.rowQ[i] += sigma * g.second * position[i];
    }
    return low;
}

// The FFT screen's coefficients into `work` (n x n, transform order), then its transform:
// afterwards Re work[c n + r] is the FFT part of the screen at row r, column c. The
// coefficients are Hermitian, c(-k) = conj c(k), so the screen is real and each pair of
// bins needs one complex normal value: the bin of the pair with the smaller index
// col n + row draws it (variance w/2 for each part; a bin that is its own mirror draws
// a real value of variance w), its mirror takes the conjugate.
void fftScreen(const ScreenVariances& v, double scale, std::uint64_t seed, Complex* work) {
    const int n = v.n;
    // Item j: the pairs whose owner lies in column j, j = 0 .. n/2; their mirrors lie in
    // column (n - j) mod n.
    forEachChunkOf(std::size_t(n / 2 + 1), 8, 60.0 * n, [&](std::size_t begin, std::size_t end) {
        const int rows = n, h = v.half;
        const double* const w = v.binAmplitude.data();
        const double sd = std::sqrt(scale), halfSd = std::sqrt(0.5 * scale);
        Complex* const o = work;
        const std::uint64_t key = seed;
        for (int col = int(begin); col < int(end); ++col) {
            const int kx = col, mirrorCol = (rows - col) % rows;
            for (int row = 0; row < rows; ++row) {
                const int mirrorRow = (rows - row) % rows;
                const std::size_t k = std::size_t(col) * rows + row;
                const std::size_t mirror = std::size_t(mirrorCol) * rows + mirrorRow;
                if (mirror < k) continue;  // drawn by its mirror, in this column
                const int ky = row <= h ? row : rows - row;
                const std::size_t at = std::size_t(kx) * (h + 1) + ky;
                const NormalPair g = normalPair(key, k, kBinStream);
                if (mirror == k) {
                    o[k] = Complex(sd * w[at] * g.first, 0.0);
                } else {
                    const double a = halfSd * w[at];
                    const Complex c(a * g.first, a * g.second);
                    o[k] = c;
                    o[mirror] = std::conj(c);
                }
            }
        }
    });
    fft::transform2d(work, n, +1, 1.0);
}

// The screen applied, once it exists: to = from times exp(i phi), phi = Re screen +
// low, for the columns [first, end). `screen` may be `to` itself (the command computes
// the screen in its output): each strip of it is read before the strip is written.
struct ScreenElement {
    UninitialisedSamples held;  // the FFT part when the element holds it (a system's run)
    const Complex* screen = nullptr;
    LowFrequencies low;

    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        const From samples = from;
        Complex* const o = to;
        const Complex* const fft = screen;
        const LowFrequencies* const l = &low;
        const int rows = n;
        constexpr int kStrip = 256;  // rows at a time: the phases, then their sin and cos
        double phi[kStrip], sines[kStrip], cosines[kStrip];
        for (int c = first; c < end; ++c)
            for (int r0 = 0; r0 < rows; r0 += kStrip) {
                const int m = std::min(kStrip, rows - r0);
                const std::size_t k0 = std::size_t(c) * rows + r0;
                l->addTo(fft + k0, r0, c, m, phi);
                sinCosOf(phi, sines, cosines, m);
                for (int i = 0; i < m; ++i) {
                    const Complex s = samples[k0 + i];
                    o[k0 + i] = Complex(s.real() * cosines[i] - s.imag() * sines[i],
                                        s.real() * sines[i] + s.imag() * cosines[i]);
                }
            }
    }
};

void checkGrid(double size) {
    if (!(size > 0) || !std::isfinite(size)) throw Error("The field's grid size must be positive and finite.");
}

}  // namespace

void checkTurbulenceSpectrum(const TurbulenceSpectrum& s) {
    if (!(s.r0 > 0) || !std::isfinite(s.r0)) throw Error("r0 must be a positive, finite Fried parameter.");
    if (!(s.outerScale > 0)) throw Error("L0 must be positive (Inf for no outer scale).");
    if (!(s.innerScale >= 0) || !std::isfinite(s.innerScale))
        throw Error("l0 must be zero or positive and finite (0 for no inner scale).");
    if (!(s.innerScale < s.outerScale)) throw Error("l0 must be smaller than L0.");
}

std::uint64_t turbulenceSeed(double seed) {
    constexpr double kLargest = 9007199254740992.0;  // 2^53
    if (!(seed >= 0 && seed <= kLargest) || seed != std::floor(seed))
        throw Error("seed must be a whole number from 0 to 2^53.");
    return std::uint64_t(seed);
}

double turbulencePhaseSpectrum(const TurbulenceSpectrum& spectrum, double fx, double fy) {
    return Spectrum(spectrum).at(fx, fy);
}

void checkTurbulenceField(const GridParams& params) {
    if (params.curvature != 0.0) throw Error(kNoSphericalCoordinates);
    const long long count = truncateToWhole(params.fftCount);
    if (count != 0)
        throw Error("Field is in the spectral domain (fft_count " + std::to_string(count) +
                    "); return it to the spatial domain with RWFieldFFT first.");
    checkGrid(params.size);
}

SampleMapPtr turbulenceMap(const FieldIn& in, const TurbulenceSpectrum& spectrum, std::uint64_t seed, Complex* work) {
    checkTurbulenceField(in.params);
    const int n = in.n;
    const std::shared_ptr<const ScreenVariances> v = unitVariances(spectrum, n, in.params.size / n);
    const double scale = varianceScale(spectrum);
    ScreenElement element;
    element.low = lowFrequencies(*v, scale, seed);
    if (!work) {
        element.held = uninitialisedSamples(sampleCount(n));
        work = element.held.get();
    }
    fftScreen(*v, scale, seed, work);
    element.screen = work;
    return sampleMap(n, 25.0, std::move(element));
}

void turbulence(const FieldIn& in, const TurbulenceSpectrum& spectrum, std::uint64_t seed, FieldOut& out) {
    runSampleMap(in, *turbulenceMap(in, spectrum, seed, out.samples), out);
}

std::vector<double> turbulenceScreen(const TurbulenceSpectrum& spectrum, std::uint64_t seed, int n, double dx) {
    checkGrid(n * dx);
    const std::shared_ptr<const ScreenVariances> v = unitVariances(spectrum, n, dx);
    const double scale = varianceScale(spectrum);
    const LowFrequencies low = lowFrequencies(*v, scale, seed);
    std::vector<Complex> work(sampleCount(n));
    fftScreen(*v, scale, seed, work.data());
    std::vector<double> phi(sampleCount(n));
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const std::size_t k = std::size_t(c) * n + r;
            phi[k] = work[k].real() + low.at(r, c);
        }
    return phi;
}

std::vector<double> turbulenceScreenStructure(const TurbulenceSpectrum& spectrum, int n, double dx,
                                              const std::vector<double>& lags) {
    const std::shared_ptr<const ScreenVariances> unit = unitVariances(spectrum, n, dx);
    const ScreenVariances& v = *unit;
    const double scale = varianceScale(spectrum);
    std::vector<double> d(lags.size(), 0.0);
    for (std::size_t l = 0; l < lags.size(); ++l) {
        const double r = lags[l] * dx;
        double sum = 0;
        for (int kx = -v.half; kx < v.half; ++kx) {
            double column = 0;
            for (int ky = -v.half; ky < v.half; ++ky) column += v.bin(kx, ky);
            sum += column * (1 - std::cos(kTwoPi * kx * v.df * r));
        }
        for (int p = 0; p < kLevels; ++p) {
            const double f = v.levelSpacing(p);
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b)
                    if (a != 0 || b != 0) sum += v.level(p, a, b) * (1 - std::cos(kTwoPi * a * f * r));
        }
        d[l] = scale * (2 * sum + v.tiltVariance * r * r);
    }
    return d;
}

}  // namespace rw
