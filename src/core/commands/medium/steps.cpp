#include "steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "complex_pair.hpp"
#include "error.hpp"
#include "parallel.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185308;
constexpr double kFourPi = 12.566370616;
// Lines solved side by side in a sweep: their recurrences overlap and vectorise, and the
// row sweep reads each column of the field in runs of this many contiguous samples.
constexpr int kBlockRows = 16;
// Blocks per chunk of a sweep shared out among threads. A chunk reads the line before it
// and the line after it as they stood before the sweep, so those two lines of every
// chunk are kept aside first: 1/32 of a field for chunks of 64 lines.
constexpr int kChunkBlocks = 4;
// Rough cost of one sample in one sweep, in the units of rw::parallel.
// Set so that N = 256 (four chunks) stays on one thread: end to end in Octave, two
// threads there measured 1.2x slower; from N = 512 on threads pay.
constexpr double kSampleCost = 5.0;

// Everything a half step needs besides the field. One half step solves, for every line,
// (u(p-1) + u(p+1)) / q + (-2/q + i g) u(p) = i A u_old(p) - (second difference of u_old
// across the lines) / q, with u = 0 at positions 0, n - 2 and n - 1.
struct Scheme {
    int n = 0;
    int lastLine = 0;   // 2 floor((n - 2) / 2): lines 1 to lastLine are solved
    double a = 0;       // A = 4 k / dz
    double invQ = 0;    // 1 / spacing^2, spacing = size / (n - 1)
    // The absorbing layer's addition to g by position along a line: the row sweep
    // (odd and even rows) and the column sweep.
    std::vector<double> absorbOddRow, absorbEvenRow, absorbColumn;
};

Scheme makeScheme(double dz, long long nsteps, const GridParams& p) {
    Scheme s;
    const int n = p.n;
    s.n = n;
    s.lastLine = 2 * ((n - 2) / 2);
    const double k = kTwoPi / p.lambda;
    const double h = 0.5 * dz;
    s.a = (kFourPi / p.lambda) / h;
    const double spacing = p.size / (n - 1);
    s.invQ = 1.0 / (spacing * spacing);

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

// Memory for tables that are written whole before they are read: no serial zero fill,
// and the threads that fill them fault their pages in.
std::unique_ptr<double[]> uninitialized(std::size_t count) { return std::unique_ptr<double[]>(new double[count]); }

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

// The two sweeps differ only in how a line runs through the field: the sample at
// position p of line L sits at L * lineStride + p * positionStride.
struct Direction {
    std::size_t lineStride, positionStride;
    const std::vector<double>* absorbOddLine;
    const std::vector<double>* absorbEvenLine;
};

// The lines of a sweep are solved kBlockRows at a time; block b holds lines
// 1 + b * kBlockRows on. Per-lane values of a block are kept in arrays of kBlockRows,
// real and imaginary parts apart, so that the loops over the lanes vectorise.
int blockCount(const Scheme& s) { return (s.lastLine + kBlockRows - 1) / kBlockRows; }

// The elimination of a line equation depends on the medium, the layer and dz only, never
// on the field: the reciprocal pivots 1 / (diagonal - subdiagonal * e) of the lines of
// block b at positions 1 to n - 3, lane-major (entry p * kBlockRows + i is line
// 1 + b * kBlockRows + i at position p). `g` is scratch of n * kBlockRows values.
void eliminateBlock(const Scheme& s, const Direction& d, const SampleSource& index, double lambda,
                    int b, double* g, double* invRe, double* invIm) {
    const int n = s.n;
    const std::size_t ls = d.lineStride, ps = d.positionStride;
    const int first = 1 + b * kBlockRows;
    const int lines = std::min(kBlockRows, s.lastLine - first + 1);
    // g = A - k n_im + the layer; lanes past the last line get A, any nonzero pivot.
    std::fill(g, g + std::size_t(n) * kBlockRows, s.a);
    auto set = [&](int p, int i) {
        const int line = first + i;
        const double absorb = line % 2 == 0 ? (*d.absorbEvenLine)[p] : (*d.absorbOddLine)[p];
        g[std::size_t(p) * kBlockRows + i] =
            (s.a - kTwoPi * (index.isReal() ? 0.0 : index.complex[line * ls + p * ps].imag()) / lambda) + absorb;
    };
    if (ps == 1) {  // along the index's contiguous direction
        for (int i = 0; i < lines; ++i)
            for (int p = 1; p <= n - 3; ++p) set(p, i);
    } else {
        for (int p = 1; p <= n - 3; ++p)
            for (int i = 0; i < lines; ++i) set(p, i);
    }
    double eRe[kBlockRows] = {}, eIm[kBlockRows] = {};
    for (int p = 1; p <= n - 3; ++p) {
        const double* gp = g + std::size_t(p) * kBlockRows;
        double* re = invRe + std::size_t(p) * kBlockRows;
        double* im = invIm + std::size_t(p) * kBlockRows;
        for (int i = 0; i < kBlockRows; ++i) {
            // diagonal - subdiagonal * e, the off-diagonals being -1/q
            const ComplexPair pivot{-2.0 * s.invQ + s.invQ * eRe[i], gp[i] + s.invQ * eIm[i]};
            const ComplexPair inverse = reciprocal(pivot);
            re[i] = inverse.re;
            im[i] = inverse.im;
            eRe[i] = -s.invQ * inverse.re;
            eIm[i] = -s.invQ * inverse.im;
        }
    }
}

// The reciprocal pivots of one sweep direction. Over several steps they are computed
// once per call for every block (N * N complex values) and shared by all steps; for one
// or two steps the fresh memory costs more than it saves, and each block's pivots are
// computed again when the sweep reaches it, in scratch of the thread that solves it.
class Elimination {
public:
    // `participants`: the threads of the sweeps that will ask for pivots.
    Elimination(const Scheme& s, const Direction& d, const SampleSource& index, double lambda,
                bool wholeField, int participants)
        : s_(s), d_(d), index_(index), lambda_(lambda), wholeField_(wholeField),
          split_(atMost(parallel::split(wholeField ? std::size_t(blockCount(s)) : 0, 1,
                                        double(kBlockRows) * s.n * kSampleCost),
                        participants)),
          slots_(wholeField ? blockCount(s) : std::max(participants, 1)),
          g_(std::size_t(s.n) * kBlockRows * std::max(std::max(participants, 1), split_.threads)),
          re_(uninitialized(std::size_t(slots_) * s.n * kBlockRows)),
          im_(uninitialized(std::size_t(slots_) * s.n * kBlockRows)) {
        if (wholeField)
            parallel::forEachChunk(split_, [&](std::size_t first, std::size_t last) {
                for (std::size_t b = first; b < last; ++b)
                    eliminateBlock(s, d, index, lambda, int(b), scratchG(), block(int(b)), blockIm(int(b)));
            });
    }

    // The pivots of block b: (real parts, imaginary parts), each n * kBlockRows values.
    std::pair<const double*, const double*> of(int b) {
        const int slot = wholeField_ ? b : parallel::participant();
        if (!wholeField_) eliminateBlock(s_, d_, index_, lambda_, b, scratchG(), block(slot), blockIm(slot));
        return {block(slot), blockIm(slot)};
    }

private:
    static parallel::Split atMost(parallel::Split split, int threads) {
        split.threads = std::max(1, std::min(split.threads, threads));
        return split;
    }

    double* scratchG() { return g_.data() + std::size_t(parallel::participant()) * s_.n * kBlockRows; }
    double* block(int slot) { return re_.get() + std::size_t(slot) * s_.n * kBlockRows; }
    double* blockIm(int slot) { return im_.get() + std::size_t(slot) * s_.n * kBlockRows; }

    const Scheme& s_;
    const Direction& d_;
    SampleSource index_;
    double lambda_;
    bool wholeField_;
    parallel::Split split_;  // of the whole-field elimination
    int slots_;
    std::vector<double> g_;
    std::unique_ptr<double[]> re_, im_;  // entries a block's elimination skips are never read
};

// The phase factor of a sample, or its square.
inline void phaseFactor(const Complex& quarter, bool squared, double& re, double& im) {
    re = quarter.real();
    im = quarter.imag();
    if (squared) {
        const double r = re * re - im * im, i = re * im + im * re;
        re = r;
        im = i;
    }
}

// z *= (re, im), written out so that it vectorises (std::complex checks for NaN).
inline void multiply(Complex& z, double re, double im) {
    z = Complex(z.real() * re - z.imag() * im, z.real() * im + z.imag() * re);
}

// Multiplies every sample by its factor.
void applyPhase(Complex* u, const Complex* factor, int n) {
    const std::size_t column = std::size_t(n);
    parallel::forEachChunk(column, 16, double(column), [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first * column; i < last * column; ++i) multiply(u[i], factor[i].real(), factor[i].imag());
    });
}

// The samples of one block of lines while it is solved, lane-major with real and imaginary
// parts apart: lane j at position p is entry p * kLanes + j and holds line first - 1 + j.
// Lane 0 is the line before the block (its samples from before the sweep), lanes 1 to
// kBlockRows the block's own lines, the last lane the line after; lanes past the last
// line are zero. Solving a block in this copy keeps its work in cache and its loops
// contiguous in either sweep direction.
constexpr int kLanes = kBlockRows + 2;

struct SweepWork {
    std::vector<double> re, im;
    std::vector<Complex> beforeOld;  // the line before the current block, as it stood
    explicit SweepWork(int n)
        : re(std::size_t(n) * kLanes), im(re.size()), beforeOld(n) {}
};

// The scratch of a sweep: one SweepWork per participant, and the lines kept aside for
// each chunk (the line before it and the line after it, as they stood).
struct SweepScratch {
    std::vector<SweepWork> work;
    std::vector<Complex> before, after;  // chunk g's lines at g * n
    SweepScratch(int n, int chunks, int participants)
        : work(std::size_t(std::max(participants, 1)), SweepWork(n)),
          before(std::size_t(chunks) * n), after(before.size()) {}
};

int chunkCount(const Scheme& s) { return (blockCount(s) + kChunkBlocks - 1) / kChunkBlocks; }

// Asks for the cache lines of `count` consecutive samples ahead of their use. A row
// sweep reads each column's share of a block (kBlockRows samples) from another page,
// which the hardware does not prefetch.
inline void prefetch(const Complex* first, int count) {
#if defined(__GNUC__)
    const char* begin = reinterpret_cast<const char*>(first);
    const char* last = reinterpret_cast<const char*>(first + count) - 1;
    for (const char* at = begin; at < last; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(last);
#else
    (void)first;
    (void)count;
#endif
}

// Positions ahead of the current one whose samples a row sweep prefetches.
constexpr int kPrefetchDistance = 8;

// One half step: lines 1 to lastLine solved, kBlockRows of them side by side so that the
// recurrences of the elimination overlap instead of waiting on each other. Every
// right-hand side sees the field as it stood before the sweep. Each solved sample is
// written multiplied by its phase factor (squared when `squared`), the lines the sweep
// leaves alone are multiplied afterwards, and line 0 comes out zero.
// Solves block b of a sweep in `w` and writes its lines. Lane 0 comes from w.beforeOld;
// the line after the block from `after` when given (kept aside), else from the field.
void solveBlock(const Scheme& s, const Direction& d, Elimination& elimination, Complex* u,
                const Complex* phase, bool squared, SweepWork& w, int b, const Complex* after) {
    const int n = s.n;
    const std::size_t ls = d.lineStride, ps = d.positionStride;
    const bool linesContiguous = ps == 1;  // choose the loop order that streams the field
    const double a = s.a, invQ = s.invQ;
    constexpr int block = kBlockRows;
    double* re = w.re.data();
    double* im = w.im.data();
    const int first = 1 + b * block;
    const int lines = std::min(block, s.lastLine - first + 1);
    const std::size_t base = first * ls;
    // Load positions 1 to n - 3, the only ones the solution depends on.
    auto load = [&](int p, int j) {
        const Complex z = j == 0 ? w.beforeOld[p]
                          : (after && j == lines + 1) ? after[p]
                                                       : u[base + (j - 1) * ls + p * ps];
        re[p * kLanes + j] = z.real();
        im[p * kLanes + j] = z.imag();
    };
    if (linesContiguous) {
        for (int j = 0; j <= lines + 1; ++j)
            for (int p = 1; p <= n - 3; ++p) load(p, j);
    } else {
        for (int p = 1; p <= n - 3; ++p) {
            if (p + kPrefetchDistance <= n - 3)
                prefetch(u + base + (p + kPrefetchDistance) * ps, lines + 1);
            for (int j = 0; j <= lines + 1; ++j) load(p, j);
        }
    }
    for (int p = 1; p <= n - 3; ++p) {
        for (int j = lines + 2; j < kLanes; ++j) re[p * kLanes + j] = im[p * kLanes + j] = 0.0;
        w.beforeOld[p] = Complex(re[p * kLanes + lines], im[p * kLanes + lines]);
    }

    // Elimination: f(p + 1) = (i A u_old - (second difference across the lines) / q
    // - subdiagonal * f(p)) / pivot(p), written over lane i + 1 at position p once the
    // old samples there have been used.
    const auto [invRe, invIm] = elimination.of(b);
    double fRe[block] = {}, fIm[block] = {};
    for (int p = 1; p <= n - 3; ++p) {
        double* r = re + p * kLanes;
        double* m = im + p * kLanes;
        const double* ir = invRe + std::size_t(p) * block;
        const double* ii = invIm + std::size_t(p) * block;
        for (int i = 0; i < block; ++i) {
            const double hr = r[i + 1], hi = m[i + 1];
            const double dr = (r[i] + r[i + 2]) - 2.0 * hr;
            const double di = (m[i] + m[i + 2]) - 2.0 * hi;
            const double tr = (a * -hi - invQ * dr) - invQ * fRe[i];
            const double ti = (a * hr - invQ * di) - invQ * fIm[i];
            fRe[i] = ir[i] * tr - ii[i] * ti;
            fIm[i] = ir[i] * ti + tr * ii[i];
        }
        for (int i = 0; i < block; ++i) {
            r[i + 1] = fRe[i];
            m[i + 1] = fIm[i];
        }
    }
    // Back substitution from u(n - 3) = f(n - 2) down by u(p - 1) = e(p) u(p) + f(p),
    // where e(p) = -(1/q) / pivot(p - 1); u(p) is written over f(p + 1).
    for (int p = n - 3; p >= 2; --p) {
        double* r = re + (p - 1) * kLanes + 1;
        double* m = im + (p - 1) * kLanes + 1;
        const double* ir = invRe + std::size_t(p - 1) * block;
        const double* ii = invIm + std::size_t(p - 1) * block;
        for (int i = 0; i < block; ++i) {
            const double er = -invQ * ir[i], ei = -invQ * ii[i];
            const double vr = fRe[i] * er - fIm[i] * ei;
            const double vi = fRe[i] * ei + er * fIm[i];
            fRe[i] = vr + r[i];
            fIm[i] = vi + m[i];
            r[i] = fRe[i];
            m[i] = fIm[i];
        }
    }

    auto store = [&](int p, int i) {
        const std::size_t k = base + i * ls + p * ps;
        double pr, pi;
        phaseFactor(phase[k], squared, pr, pi);
        const double vr = re[p * kLanes + i + 1], vi = im[p * kLanes + i + 1];
        u[k] = Complex(vr * pr - vi * pi, vr * pi + vi * pr);
    };
    if (linesContiguous) {
        for (int i = 0; i < lines; ++i)
            for (int p = 1; p <= n - 3; ++p) store(p, i);
    } else {
        for (int p = 1; p <= n - 3; ++p) {
            if (p + kPrefetchDistance <= n - 3)
                prefetch(&phase[base + (p + kPrefetchDistance) * ps], lines);
            for (int i = 0; i < lines; ++i) store(p, i);
        }
    }
    for (int i = 0; i < lines; ++i) {
        u[base + i * ls + (n - 1) * ps] = u[base + i * ls + (n - 2) * ps] = Complex(0.0, 0.0);
        u[base + i * ls] = Complex(0.0, 0.0);
    }
}

// Chunks of kChunkBlocks blocks are shared out among threads; each chunk starts from
// the lines kept aside for it, so no right-hand side sees a line another thread has
// already solved.
void sweep(const Scheme& s, const Direction& d, Elimination& elimination, Complex* u,
           const Complex* phase, bool squared, SweepScratch& scratch, const parallel::Split& split) {
    const int n = s.n;
    const std::size_t ls = d.lineStride, ps = d.positionStride;
    const int chunks = chunkCount(s);
    parallel::forEachChunk(std::size_t(chunks), 1, 2.0 * n * (ps == 1 ? 1.0 : 20.0), [&](std::size_t first, std::size_t last) {
        for (std::size_t g = first; g < last; ++g) {
            const std::size_t before = g * kChunkBlocks * kBlockRows * ls;  // the line before chunk g
            const std::size_t after = before + (std::size_t(kChunkBlocks) * kBlockRows + 1) * ls;  // the next's first
            for (int p = 0; p < n; ++p) {
                scratch.before[g * n + p] = u[before + p * ps];
                if (int(g) + 1 < chunks) scratch.after[g * n + p] = u[after + p * ps];
            }
        }
    });
    for (int p = 0; p < n; ++p) u[p * ps] = Complex(0.0, 0.0);
    parallel::forEachChunk(split, [&](std::size_t firstChunk, std::size_t lastChunk) {
        SweepWork& w = scratch.work[parallel::participant()];
        for (std::size_t g = firstChunk; g < lastChunk; ++g) {
            std::copy_n(scratch.before.begin() + g * n, n, w.beforeOld.begin());
            const int firstBlock = int(g) * kChunkBlocks;
            const int lastBlock = std::min(blockCount(s), firstBlock + kChunkBlocks);
            const Complex* after = int(g) + 1 < chunks ? scratch.after.data() + g * n : nullptr;
            for (int b = firstBlock; b < lastBlock; ++b)
                solveBlock(s, d, elimination, u, phase, squared, w, b, b + 1 == lastBlock ? after : nullptr);
        }
    });
    for (int line = s.lastLine + 1; line < n; ++line)
        for (int p = 0; p < n; ++p) {
            const std::size_t k = line * ls + p * ps;
            double fr, fi;
            phaseFactor(phase[k], squared, fr, fi);
            multiply(u[k], fr, fi);
        }
}

}  // namespace

void propagateSteps(double dz, long long nsteps, const SampleSource& index, const FieldIn& in,
                    FieldOut& out) {
    if (in.params.curvature != 0.0) throw Error(kStepsSpherical);
    const int n = in.n;
    const std::size_t column = std::size_t(n);
    const SampleSource samples(in);
    parallel::forEachChunk(column, 16, double(column), [&](std::size_t first, std::size_t last) {
        samples.copy(first * column, (last - first) * column, out.samples + first * column);
    });
    if (nsteps <= 0 || dz == 0.0) return;  // zero distance: nothing changes

    const Scheme s = makeScheme(dz, nsteps, in.params);
    // The real part of the index as phase factors over a quarter step, applied in a
    // symmetric split: dz/4 before the first step, dz/2 between the two half steps and
    // between steps, dz/4 after the last: every step applies the phase of dz.
    const std::unique_ptr<double[]> phaseTable = uninitialized(2 * sampleCount(n));
    Complex* quarterPhase = reinterpret_cast<Complex*>(phaseTable.get());  // (re, im) pairs
    const double quarter = (kTwoPi / in.params.lambda) * 0.25 * dz;
    parallel::forEachChunk(column, 16, 20.0 * column, [&](std::size_t first, std::size_t last) {
        double lastIndex = 1.0;
        Complex lastFactor(1.0, 0.0);
        for (std::size_t i = first * column; i < last * column; ++i) {
            const double re = index.isReal() ? index.real[i] : index.complex[i].real();
            if (re != lastIndex) {  // media are often piecewise uniform: reuse the last factor
                const double theta = (re - 1.0) * quarter;
                lastFactor = Complex(std::cos(theta), std::sin(theta));
                lastIndex = re;
            }
            quarterPhase[i] = lastFactor;
        }
    });

    const Direction rows{1, std::size_t(n), &s.absorbOddRow, &s.absorbEvenRow};
    const Direction columns{std::size_t(n), 1, &s.absorbColumn, &s.absorbColumn};
    const bool wholeField = nsteps >= 3;  // measured: the tables pay off from the third step
    const int chunks = chunkCount(s);
    // The scratch of every thread, for fewer threads when not all can have theirs.
    std::unique_ptr<Elimination> rowElimination, columnElimination;
    std::unique_ptr<SweepScratch> scratch;
    const parallel::Split split = parallel::fitThreads(
        parallel::split(std::size_t(chunks), 1, double(kChunkBlocks) * kBlockRows * n * kSampleCost), [&](int threads) {
            scratch.reset();
            rowElimination.reset();
            columnElimination.reset();
            rowElimination = std::make_unique<Elimination>(s, rows, index, in.params.lambda, wholeField, threads);
            columnElimination = std::make_unique<Elimination>(s, columns, index, in.params.lambda, wholeField, threads);
            scratch = std::make_unique<SweepScratch>(n, chunks, threads);
        });
    Complex* u = out.samples;
    applyPhase(u, quarterPhase, n);
    for (long long step = 1; step <= nsteps; ++step) {
        sweep(s, rows, *rowElimination, u, quarterPhase, true, *scratch, split);
        sweep(s, columns, *columnElimination, u, quarterPhase, step != nsteps, *scratch, split);
    }
}

}  // namespace rw
