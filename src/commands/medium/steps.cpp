#include "steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "complex_pair.hpp"
#include "error.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185308;
constexpr double kFourPi = 12.566370616;
// Rows solved side by side in the row sweep: each column of the field is then read in
// runs of this many contiguous samples instead of one sample per column.
constexpr int kBlockRows = 16;

inline ComplexPair pair(const Complex& z) { return {z.real(), z.imag()}; }
inline Complex complex(ComplexPair z) { return {z.re, z.im}; }

// Everything a half step needs besides the field. One half step solves, for every line,
// (u(p-1) + u(p+1)) / q + (-2/q + i g) u(p) = i A u_old(p) - (second difference of u_old
// across the lines) / q, with u = 0 at positions 0, n - 2 and n - 1.
struct Scheme {
    int n = 0;
    int lastLine = 0;   // 2 floor((n - 2) / 2): lines 1 to lastLine are solved
    double a = 0;       // A = 4 k / dz
    double invQ = 0;    // 1 / spacing^2, spacing = size / (n - 1)
    std::vector<double> g;  // A - k n_im at every sample, column-major like the field
    // The absorbing layer's addition to g by position along a line: the row sweep
    // (odd and even rows) and the column sweep.
    std::vector<double> absorbOddRow, absorbEvenRow, absorbColumn;
};

Scheme makeScheme(double dz, long long nsteps, const Complex* index, const GridParams& p) {
    Scheme s;
    const int n = p.n;
    s.n = n;
    s.lastLine = 2 * ((n - 2) / 2);
    const double k = kTwoPi / p.lambda;
    const double h = 0.5 * dz;
    s.a = (kFourPi / p.lambda) / h;
    const double spacing = p.size / (n - 1);
    s.invQ = 1.0 / (spacing * spacing);

    s.g.resize(sampleCount(n));
    for (std::size_t i = 0; i < s.g.size(); ++i) s.g[i] = s.a - kTwoPi * index[i].imag() / p.lambda;

    // The layer's strength falls as 1/nsteps, so a whole run absorbs about the same at
    // the edge (amplitude e^-10) whatever the number of steps.
    const double sigmaK = ((-10.0 / h) / double(nsteps)) * k;
    const int left = static_cast<int>(n / 2 + 1 - 0.4 * n);
    const int right = static_cast<int>(n / 2 + 0.4 * n + 1);
    s.absorbOddRow.assign(n, 0.0);
    s.absorbEvenRow.assign(n, 0.0);
    s.absorbColumn.assign(n, 0.0);
    for (int pos = 0; pos < n; ++pos) {
        const int j = pos + 1;  // the layer is defined on entries counted from 1
        if (j <= left) {
            const double rowT = double(left - j + 1) / left, columnT = double(left - j) / left;
            s.absorbOddRow[pos] -= rowT * rowT * sigmaK;
            s.absorbEvenRow[pos] -= rowT * rowT * sigmaK;
            s.absorbColumn[pos] -= columnT * columnT * sigmaK;
        }
        if (j >= right) {
            const double t = double(j - right) / (n - right + 1);
            s.absorbOddRow[pos] -= t * t * sigmaK;
            s.absorbEvenRow[pos] -= t * t * sigmaK * 2.0;
            s.absorbColumn[pos] -= t * t * sigmaK;
        }
    }
    return s;
}

// 1 / z by Smith's method, written with selects instead of branches so that the
// elimination loops vectorise; the same result as ComplexPair{1, 0} / z.
inline ComplexPair reciprocal(ComplexPair z) {
    const bool imaginaryLarger = std::fabs(z.im) > std::fabs(z.re);
    const double big = imaginaryLarger ? z.im : z.re;
    const double small = imaginaryLarger ? z.re : z.im;
    const double ratio = small / big;
    const double scale = 1.0 / (ratio * small + big);
    return {(imaginaryLarger ? ratio : 1.0) * scale, -(imaginaryLarger ? 1.0 : ratio) * scale};
}

// One elimination step of the line equation at a position: from the coefficients of the
// position before (u(p-1) = e u(p) + f) to those of this one.
inline void eliminate(const Scheme& s, ComplexPair oldHere, ComplexPair oldBefore,
                      ComplexPair oldAfter, double g, ComplexPair ePrev, ComplexPair fPrev,
                      ComplexPair& eNext, ComplexPair& fNext) {
    const ComplexPair rhs = s.a * timesI(oldHere) -
                            s.invQ * ((oldBefore + oldAfter) - 2.0 * oldHere);
    // diagonal - subdiagonal * e, the off-diagonals being -1/q
    const ComplexPair pivot{-2.0 * s.invQ + s.invQ * ePrev.re, g + s.invQ * ePrev.im};
    const ComplexPair inverse = reciprocal(pivot);
    eNext = (-s.invQ) * inverse;
    fNext = (rhs - s.invQ * fPrev) * inverse;
}

// Multiplies every sample by its factor.
void applyPhase(Complex* u, const std::vector<Complex>& factor) {
    for (std::size_t i = 0; i < factor.size(); ++i) u[i] *= factor[i];
}

// The two sweeps differ only in how a line runs through the field: the sample at
// position p of line L sits at L * lineStride + p * positionStride.
struct Direction {
    std::size_t lineStride, positionStride;
    const std::vector<double>* absorbOddLine;
    const std::vector<double>* absorbEvenLine;
};

// One half step: lines 1 to lastLine solved, kBlockRows of them side by side so that the
// recurrences of the elimination overlap instead of waiting on each other. Each solved
// sample is written multiplied by its phase factor (squared when `squared`), the lines
// the sweep leaves alone are multiplied afterwards, and line 0 comes out zero. The old
// samples of the line before a block are kept aside before the block is written, so every
// right-hand side sees the field as it stood before the sweep.
void sweep(const Scheme& s, const Direction& d, Complex* u, const std::vector<Complex>& phase,
           bool squared, std::vector<ComplexPair>& e, std::vector<ComplexPair>& f,
           std::vector<Complex>& beforeOld) {
    const int n = s.n;
    const std::size_t ls = d.lineStride, ps = d.positionStride;
    auto factor = [&](std::size_t at) { return squared ? phase[at] * phase[at] : phase[at]; };
    for (int p = 0; p < n; ++p) {
        beforeOld[p] = u[p * ps];
        u[p * ps] = Complex(0.0, 0.0);
    }
    const int block = kBlockRows;
    for (int first = 1; first <= s.lastLine; first += block) {
        const int lines = std::min(block, s.lastLine - first + 1);
        for (int i = 0; i < lines; ++i) e[block + i] = f[block + i] = ComplexPair{};
        for (int p = 1; p <= n - 3; ++p) {
            const std::size_t at = p * ps + first * ls;
            const Complex* here = u + at;
            const double* g = s.g.data() + at;
            const double* absorbOdd = d.absorbOddLine->data();
            const double* absorbEven = d.absorbEvenLine->data();
            const ComplexPair* ePrev = &e[std::size_t(p) * block];
            const ComplexPair* fPrev = &f[std::size_t(p) * block];
            ComplexPair* eNext = &e[std::size_t(p + 1) * block];
            ComplexPair* fNext = &f[std::size_t(p + 1) * block];
            for (int i = 0; i < lines; ++i) {
                const Complex before = i == 0 ? beforeOld[p] : here[(i - 1) * ls];
                const double absorb = (first + i) % 2 == 0 ? absorbEven[p] : absorbOdd[p];
                eliminate(s, pair(here[i * ls]), pair(before), pair(here[(i + 1) * ls]),
                          g[i * ls] + absorb, ePrev[i], fPrev[i], eNext[i], fNext[i]);
            }
            beforeOld[p] = here[(lines - 1) * ls];
        }
        const std::size_t base = first * ls;
        for (int i = 0; i < lines; ++i) {
            u[base + i * ls + (n - 1) * ps] = u[base + i * ls + (n - 2) * ps] = Complex(0.0, 0.0);
            u[base + i * ls] = Complex(0.0, 0.0);
        }
        // Back substitution: e at position p + 1 is overwritten by the solution at p,
        // from u(n - 3) = f(n - 2) down by u(p - 1) = e(p) u(p) + f(p).
        for (int i = 0; i < lines; ++i) e[std::size_t(n - 2) * block + i] = f[std::size_t(n - 2) * block + i];
        for (int p = n - 3; p >= 1; --p) {
            const std::size_t at = base + p * ps;
            const ComplexPair* value = &e[std::size_t(p + 1) * block];
            ComplexPair* ep = &e[std::size_t(p) * block];
            const ComplexPair* fp = &f[std::size_t(p) * block];
            for (int i = 0; i < lines; ++i) {
                const std::size_t k = at + i * ls;
                u[k] = complex(value[i]) * factor(k);
                if (p >= 2) ep[i] = ep[i] * value[i] + fp[i];
            }
        }
    }
    for (int line = s.lastLine + 1; line < n; ++line)
        for (int p = 0; p < n; ++p) {
            const std::size_t k = line * ls + p * ps;
            u[k] *= factor(k);
        }
}

}  // namespace

void propagateSteps(double dz, long long nsteps, const Complex* index, const FieldIn& in,
                    FieldOut& out) {
    if (in.params.curvature != 0.0) throw Error(kStepsSpherical);
    const int n = in.n;
    std::copy(in.samples, in.samples + sampleCount(n), out.samples);
    if (nsteps <= 0 || dz == 0.0) return;  // zero distance: nothing changes

    const Scheme s = makeScheme(dz, nsteps, index, in.params);
    // The real part of the index as phase factors over a quarter step, applied in a
    // symmetric split: dz/4 before the first step, dz/2 between the two half steps and
    // between steps, dz/4 after the last: every step applies the phase of dz.
    std::vector<Complex> quarterPhase(sampleCount(n));
    const double quarter = (kTwoPi / in.params.lambda) * 0.25 * dz;
    double lastIndex = 1.0;
    Complex lastFactor(1.0, 0.0);
    for (std::size_t i = 0; i < quarterPhase.size(); ++i) {
        const double re = index[i].real();
        if (re != lastIndex) {  // media are often piecewise uniform: reuse the last factor
            const double theta = (re - 1.0) * quarter;
            lastFactor = Complex(std::cos(theta), std::sin(theta));
            lastIndex = re;
        }
        quarterPhase[i] = lastFactor;
    }

    std::vector<ComplexPair> e(std::size_t(n + 1) * kBlockRows), f(e.size());
    std::vector<Complex> beforeOld(n);
    const Direction rows{1, std::size_t(n), &s.absorbOddRow, &s.absorbEvenRow};
    const Direction columns{std::size_t(n), 1, &s.absorbColumn, &s.absorbColumn};
    Complex* u = out.samples;
    applyPhase(u, quarterPhase);
    for (long long step = 1; step <= nsteps; ++step) {
        sweep(s, rows, u, quarterPhase, true, e, f, beforeOld);
        sweep(s, columns, u, quarterPhase, step != nsteps, e, f, beforeOld);
    }
}

}  // namespace rw
