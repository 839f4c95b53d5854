#include "focal_plane.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <vector>

#include "kernel_clones.hpp"
#include "parallel.hpp"

namespace rw {
namespace {

// The products run on real matrices: folding the input about its centre sample turns
// E * f into cos * (f(b) + f(-b)) and sin * (f(b) - f(-b)) over b >= 0, and the rows
// a and -a come from the same two sums. That is a quarter of the multiply-adds of the
// complex product with the whole of E.
//
// A micro-tile of a product is kRows x kCols: its 12 accumulators, two vectors of the
// panel and a broadcast element fit the 16 vector registers of AVX2.
constexpr int kRows = 8;
constexpr int kCols = 6;  // even: a tile holds whole complex columns (re, im side by side)
constexpr int kDepthBlock = 256;  // a tile's block (6 x 256 doubles) stays in L1, the panels' in L2
constexpr double kNanosecondsPerStep = 2.0;  // one depth step of a micro-tile: 12 multiply-adds
constexpr double kNanosecondsPerSinCos = 20.0;

typedef double Vec __attribute__((vector_size(32), aligned(8)));  // four doubles, any alignment of 8

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

struct FocalTransform {
    int n = 0, inputN = 0;
    double alpha = 0;
    int rows = 0;   // a = 0 .. n/2
    int depth = 0;  // b = 0 .. inputN/2
    int panels = 0, blocks = 0;
    // Panels of kRows rows of cos(alpha a b) and of sin(alpha a b), cut into depth blocks:
    // panel k, block `block` at (k * blocks + block) * kDepthBlock * kRows, one step of kRows
    // rows per b; zero past the last row and past the last b.
    std::vector<double> cosines, sines;

    const double* panel(const std::vector<double>& of, int k, int block) const {
        return &of[(std::size_t(k) * blocks + block) * kDepthBlock * kRows];
    }
    std::size_t bytes() const { return (cosines.size() + sines.size()) * sizeof(double); }
};

namespace {

std::shared_ptr<FocalTransform> computeTransform(int n, int inputN, double alpha) {
    auto t = std::make_shared<FocalTransform>();
    t->n = n;
    t->inputN = inputN;
    t->alpha = alpha;
    t->rows = n / 2 + 1;
    t->depth = inputN / 2 + 1;
    t->panels = (t->rows + kRows - 1) / kRows;
    t->blocks = (t->depth + kDepthBlock - 1) / kDepthBlock;
    const std::size_t size = std::size_t(t->panels) * t->blocks * kDepthBlock * kRows;
    t->cosines.assign(size, 0.0);
    t->sines.assign(size, 0.0);
    FocalTransform& m = *t;
    parallel::forEachChunk(std::size_t(m.panels), 1, kNanosecondsPerSinCos * kRows * m.depth,
                           [&m](std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k)
            for (int r = 0; r < kRows; ++r) {
                const int a = int(k) * kRows + r;
                if (a >= m.rows) break;
                for (int b = 0; b < m.depth; ++b) {
                    const std::size_t at =
                        (((k * m.blocks) + b / kDepthBlock) * kDepthBlock + b % kDepthBlock) * kRows + r;
                    // a b is exact; the phase carries one rounding, as a direct evaluation does.
                    const double phase = m.alpha * (double(a) * double(b));
                    m.cosines[at] = std::cos(phase);
                    m.sines[at] = std::sin(phase);
                }
            }
    });
    return t;
}

// The transforms kept between calls, newest first. A static of the plug-in: released
// when it is unloaded.
struct KeptTransforms {
    std::mutex lock;
    std::list<std::shared_ptr<const FocalTransform>> items;
    std::size_t bytes = 0;
};
KeptTransforms& kept() {
    static KeptTransforms k;
    return k;
}

// The source of one product: a matrix read along a folded axis (index i, length `length`,
// centre length/2) and across `columns` columns j. Sample (i, j) is element
// i * iStride + j * jStride of `data`, complex (re, im pairs) or real.
struct FoldedSource {
    const double* data;
    bool complex;
    std::size_t iStride, jStride;
    int length, columns;

    int productColumns() const { return complex ? 2 * columns : columns; }
};

// Steps p0 .. p0 + steps of a tile of the two folded matrices, product columns col0 ..
// col0 + cols (complex: column 2 j the real part of source column j, 2 j + 1 its
// imaginary part): fold(b) = s(c + b) + s(c - b) and unfold(b) = s(c + b) - s(c - b),
// c = length/2, where a term whose index is off the axis (and the second at b = 0) is
// 0. Columns past cols are 0.
void packFolded(const FoldedSource& s, int col0, int cols, int p0, int steps, double* fold, double* unfold) {
    const int centre = s.length / 2;
    const int width = s.complex ? 2 : 1;
    for (int p = 0; p < steps; ++p, fold += kCols, unfold += kCols) {
        const int b = p0 + p;
        const bool hasPlus = centre + b < s.length, hasMinus = b > 0;
        const double* plus = s.data + (std::size_t(centre + b) * s.iStride) * width;
        const double* minus = s.data + (std::size_t(centre - b) * s.iStride) * width;
        for (int c = 0; c < kCols; ++c) {
            if (c >= cols) {
                fold[c] = unfold[c] = 0.0;
                continue;
            }
            const int column = col0 + c;
            const std::size_t at = s.complex ? std::size_t(column / 2) * s.jStride * 2 + column % 2
                                             : std::size_t(column) * s.jStride;
            const double vp = hasPlus ? plus[at] : 0.0, vm = hasMinus ? minus[at] : 0.0;
            fold[c] = vp + vm;
            unfold[c] = vp - vm;
        }
    }
}

// out (kRows x kCols, column-major) = panel * tile over `steps` depth steps, each element
// summed in depth order.
RW_KERNEL_CLONES
void microTile(const double* panel, const double* tile, int steps, double* out) {
    Vec low[kCols] = {}, high[kCols] = {};
    for (int p = 0; p < steps; ++p, panel += kRows, tile += kCols) {
        Vec a0, a1;
        __builtin_memcpy(&a0, panel, sizeof a0);
        __builtin_memcpy(&a1, panel + 4, sizeof a1);
        for (int c = 0; c < kCols; ++c) {
            const double b = tile[c];
            low[c] = low[c] + a0 * b;
            high[c] = high[c] + a1 * b;
        }
    }
    for (int c = 0; c < kCols; ++c) {
        __builtin_memcpy(out + c * kRows, &low[c], sizeof low[c]);
        __builtin_memcpy(out + c * kRows + 4, &high[c], sizeof high[c]);
    }
}

void addTile(const double* tile, bool first, double* to) {
    for (int e = 0; e < kRows * kCols; ++e) to[e] = (first ? 0.0 : to[e]) + tile[e];
}

// For every source column j and output index k = 0 .. n - 1 along the transformed axis,
// store(k, j, re, im) with sum over i of E(k, i) s(i, j). Threads share the tiles of product
// columns; each sum is taken in an order fixed by the shapes alone.
template <class Store>
void foldedProduct(const FocalTransform& t, const FoldedSource& s, const Store& store) {
    const int productColumns = s.productColumns();
    const std::size_t tiles = (std::size_t(productColumns) + kCols - 1) / kCols;
    const std::size_t tileSums = std::size_t(t.panels) * kRows * kCols;
    const std::size_t perParticipant = 2 * std::size_t(kDepthBlock) * kCols + 2 * tileSums;
    const parallel::Split split =
        parallel::split(tiles, 1, kNanosecondsPerStep * 2.0 * t.panels * double(t.depth));
    std::vector<double> scratch(std::size_t(split.threads) * perParticipant);
    const int half = t.n / 2;
    parallel::forEachChunk(split, [&](std::size_t first, std::size_t last) {
        double* fold = &scratch[std::size_t(parallel::participant()) * perParticipant];
        double* unfold = fold + kDepthBlock * kCols;
        double* cosSums = unfold + kDepthBlock * kCols;
        double* sinSums = cosSums + tileSums;
        double product[kRows * kCols];
        for (std::size_t tile = first; tile < last; ++tile) {
            const int col0 = int(tile) * kCols;
            const int cols = std::min(kCols, productColumns - col0);
            for (int block = 0; block < t.blocks; ++block) {
                const int p0 = block * kDepthBlock;
                const int steps = std::min(kDepthBlock, t.depth - p0);
                packFolded(s, col0, cols, p0, steps, fold, unfold);
                for (int k = 0; k < t.panels; ++k) {
                    microTile(t.panel(t.cosines, k, block), fold, steps, product);
                    addTile(product, block == 0, cosSums + std::size_t(k) * kRows * kCols);
                    microTile(t.panel(t.sines, k, block), unfold, steps, product);
                    addTile(product, block == 0, sinSums + std::size_t(k) * kRows * kCols);
                }
            }
            // Row a of the sums gives the outputs at half + a (E = cos - i sin) and half - a
            // (cos + i sin).
            for (int a = 0; a < t.rows; ++a) {
                const std::size_t row = std::size_t(a / kRows) * kRows * kCols + a % kRows;
                const bool plus = half + a < t.n, minus = a > 0;
                auto sum = [row](const double* sums, int c) { return sums[row + std::size_t(c) * kRows]; };
                if (s.complex) {
                    for (int c = 0; c < cols; c += 2) {
                        const int j = (col0 + c) / 2;
                        const double cRe = sum(cosSums, c), cIm = sum(cosSums, c + 1);
                        const double sRe = sum(sinSums, c), sIm = sum(sinSums, c + 1);
                        if (plus) store(half + a, j, cRe + sIm, cIm - sRe);
                        if (minus) store(half - a, j, cRe - sIm, cIm + sRe);
                    }
                } else {
                    for (int c = 0; c < cols; ++c) {
                        const double cRe = sum(cosSums, c), sRe = sum(sinSums, c);
                        if (plus) store(half + a, col0 + c, cRe, -sRe);
                        if (minus) store(half - a, col0 + c, cRe, sRe);
                    }
                }
            }
        }
    });
}

}  // namespace

std::shared_ptr<const FocalTransform> focalTransform(int n, int inputN, double alpha) {
    KeptTransforms& k = kept();
    std::lock_guard<std::mutex> guard(k.lock);
    for (auto it = k.items.begin(); it != k.items.end(); ++it)
        if ((*it)->n == n && (*it)->inputN == inputN && (*it)->alpha == alpha) {
            k.items.splice(k.items.begin(), k.items, it);
            return k.items.front();
        }
    std::shared_ptr<const FocalTransform> t = computeTransform(n, inputN, alpha);
    if (t->bytes() <= kFocalTransformBytes) {
        k.items.push_front(t);
        k.bytes += t->bytes();
        while (k.items.size() > kFocalTransformsKept || k.bytes > kFocalTransformBytes) {
            k.bytes -= k.items.back()->bytes();
            k.items.pop_back();
        }
    }
    return t;
}

std::size_t focalTransformsKept() {
    std::lock_guard<std::mutex> guard(kept().lock);
    return kept().items.size();
}

std::size_t focalTransformBytesKept() {
    std::lock_guard<std::mutex> guard(kept().lock);
    return kept().bytes;
}

void releaseFocalTransforms() {
    std::lock_guard<std::mutex> guard(kept().lock);
    kept().items.clear();
    kept().bytes = 0;
}

double focalPlaneAlpha(const GridParams& in, double f, double window, int n) {
    const double dx = in.size / in.n, du = window / n;
    return kTwoPi * (dx * du) / (in.lambda * f);
}

void focalPlane(const FieldIn& in, double f, double window, FieldOut& out) {
    const int n = out.n, inputN = in.n;
    const std::shared_ptr<const FocalTransform> t = focalTransform(n, inputN, focalPlaneAlpha(in.params, f, window, n));

    // Along y: the n x N intermediate, rows v, columns x, from the samples read in place.
    std::vector<Complex> alongY(std::size_t(n) * inputN);
    const FoldedSource samples{in.isReal() ? in.realSamples : reinterpret_cast<const double*>(in.samples),
                               !in.isReal(), 1, std::size_t(inputN), inputN, inputN};
    foldedProduct(*t, samples, [&alongY, n](int k, int j, double re, double im) {
        alongY[std::size_t(j) * n + k] = Complex(re, im);
    });

    // Along x, folding the columns of the intermediate; then the factor dx^2 / (i lambda f).
    const double dx = in.params.size / inputN;
    const double scale = dx * dx / (in.params.lambda * f);
    const FoldedSource intermediate{reinterpret_cast<const double*>(alongY.data()), true, std::size_t(n), 1,
                                    inputN, n};
    Complex* samplesOut = out.samples;
    foldedProduct(*t, intermediate, [samplesOut, n, scale](int k, int j, double re, double im) {
        samplesOut[std::size_t(k) * n + j] = Complex(im * scale, -re * scale);
    });
}

}  // namespace rw
