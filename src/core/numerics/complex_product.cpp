#include "complex_product.hpp"

#include <algorithm>
#include <memory>

#include "kernel_clones.hpp"
#include "parallel.hpp"

namespace rw {
namespace {

// A micro-tile of c is kRows x kCols: its accumulators, a column of a and one broadcast
// element of b fit the 16 vector registers of AVX2 (8 + 2 + 2).
constexpr int kRows = 4;
constexpr int kCols = 4;
constexpr int kDepthBlock = 256;  // inner-dimension block: the packed a (c.rows x 256) stays in L2
constexpr int kStep = 2 * kRows;  // doubles per depth step of a packed panel or tile: re[4], im[4]
// Pieces of c to share among threads at least, where the rows allow: a piece per
// thread with some to spare for balance.
constexpr std::size_t kMinPieces = 64;
// One depth step of a micro-tile, 16 complex products: about 4 ns on one thread.
constexpr double kNanosecondsPerStep = 4.0;
// The packed panels of a group, at most this much. A piece runs its tile against the
// group one depth block at a time, a quarter of the group (within the per-core L2 cache
// of 1 MiB here); every group reads the whole of b again, so fewer groups are faster
// (measured: 2 MiB against 512 KiB, 0.85x for a 128 x 1024 kernel times a 1024 field).
constexpr std::size_t kGroupBytes = 2048 * 1024;

typedef double Vec __attribute__((vector_size(32), aligned(8)));  // four doubles, any alignment of 8

// Panel of a: kRows rows x depth, for every depth step the real parts of its rows, then
// the imaginary parts. Rows beyond a.rows are zero.
void packPanel(const SplitMatrix& a, int row0, int p0, int depth, double* to) {
    const int rows = std::min(kRows, a.rows - row0);
    for (int p = 0; p < depth; ++p, to += kStep) {
        const std::size_t from = a.index(row0, p0 + p);
        for (int r = 0; r < kRows; ++r) {
            to[r] = r < rows ? a.re[from + r] : 0.0;
            to[kRows + r] = r < rows ? a.im[from + r] : 0.0;
        }
    }
}

// tile(kRows x kCols) = panel * packed b, over `depth` steps, each element summed in
// depth order: real part += ar br, then -= ai bi; imaginary part += ar bi, then += ai br.
RW_KERNEL_CLONES
void microTile(const double* panel, const double* tile, int depth, double* re, double* im) {
    Vec accRe[kCols] = {}, accIm[kCols] = {};
    for (int p = 0; p < depth; ++p, panel += kStep, tile += kStep) {
        Vec ar, ai;
        __builtin_memcpy(&ar, panel, sizeof ar);
        __builtin_memcpy(&ai, panel + kRows, sizeof ai);
        for (int j = 0; j < kCols; ++j) {
            const double br = tile[j], bi = tile[kCols + j];
            accRe[j] = accRe[j] + ar * br;
            accRe[j] = accRe[j] - ai * bi;
            accIm[j] = accIm[j] + ar * bi;
            accIm[j] = accIm[j] + ai * br;
        }
    }
    for (int j = 0; j < kCols; ++j) {
        __builtin_memcpy(re + j * kRows, &accRe[j], sizeof accRe[j]);
        __builtin_memcpy(im + j * kRows, &accIm[j], sizeof accIm[j]);
    }
}

// c = a * b, b of a.cols rows and c.cols columns given by `packTile(col0, cols, p0,
// depth, to)`, which writes rows p0 .. p0 + depth of columns col0 .. col0 + cols (cols <=
// kCols) as `depth` steps of re[kCols], im[kCols], zero beyond cols.
//
// a is packed whole (threads share its panels), in panels of kRows rows cut into depth
// blocks of kDepthBlock. Then threads share the pieces of c: a group of panels (see
// kGroupBytes) by one column tile, the pieces of a group consecutive. A piece packs each depth block of its tile of b and runs it against each
// of its panels, adding the block's sums to c. Every element of c is the same sum in the
// same order (depth blocks in order, each added to c in turn) whichever thread computes
// it: the pieces depend on the shapes alone.
template <class PackTile>
void multiplyPacked(const SplitMatrix& a, SplitMatrix& c, const PackTile& packTile) {
    const std::size_t panels = (std::size_t(a.rows) + kRows - 1) / kRows;
    const std::size_t tiles = (std::size_t(c.cols) + kCols - 1) / kCols;
    if (panels == 0 || tiles == 0 || a.cols == 0) {
        std::fill(c.re.begin(), c.re.end(), 0.0);
        std::fill(c.im.begin(), c.im.end(), 0.0);
        return;
    }
    const std::size_t depth = std::size_t(a.cols);
    const std::size_t byCache = (panels * depth * kStep * sizeof(double) + kGroupBytes - 1) / kGroupBytes;
    const std::size_t groups = std::min(panels, std::max(byCache, (kMinPieces + tiles - 1) / tiles));
    const std::size_t panelsPerGroup = (panels + groups - 1) / groups;
    const std::size_t pieces = tiles * groups;
    // The whole of a, packed: panel k, depth block b at (k * blocks + b) * kDepthBlock steps.
    const std::size_t blocks = (depth + kDepthBlock - 1) / kDepthBlock;
    // Not zero-filled: every panel is written whole before it is read, by the threads
    // that pack it (which also share out the first touch of its pages).
    const std::unique_ptr<double[]> packedA(new double[panels * blocks * kDepthBlock * kStep]);
    auto panelBlock = [&](std::size_t k, std::size_t block) {
        return &packedA[(k * blocks + block) * kDepthBlock * kStep];
    };
    parallel::forEachChunk(panels, 8, double(kStep) * depth, [&](std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k)
            for (std::size_t block = 0; block < blocks; ++block) {
                const int p0 = int(block) * kDepthBlock;
                packPanel(a, int(k) * kRows, p0, std::min(kDepthBlock, a.cols - p0), panelBlock(k, block));
            }
    });
    const double pieceCost = kNanosecondsPerStep * double(panelsPerGroup) * double(depth);
    const parallel::Split pieceSplit = parallel::split(pieces, 1, pieceCost);
    std::vector<double> scratch(std::size_t(pieceSplit.threads) * kDepthBlock * kStep);
    parallel::forEachChunk(pieceSplit, [&](std::size_t first, std::size_t last) {
        double* tile = &scratch[std::size_t(parallel::participant()) * kDepthBlock * kStep];
        double re[kRows * kCols], im[kRows * kCols];
        for (std::size_t piece = first; piece < last; ++piece) {
            const int col0 = int(piece % tiles) * kCols;
            const int cols = std::min(kCols, c.cols - col0);
            const std::size_t k0 = (piece / tiles) * panelsPerGroup;
            const std::size_t k1 = std::min(panels, k0 + panelsPerGroup);
            for (std::size_t block = 0; block < blocks; ++block) {
                const int p0 = int(block) * kDepthBlock;
                const int steps = std::min(kDepthBlock, a.cols - p0);
                packTile(col0, cols, p0, steps, tile);
                for (std::size_t k = k0; k < k1; ++k) {
                    microTile(panelBlock(k, block), tile, steps, re, im);
                    const int row0 = int(k) * kRows;
                    const int rows = std::min(kRows, c.rows - row0);
                    // The first block's sums start from 0 (c is not filled beforehand).
                    const bool first = block == 0;
                    for (int j = 0; j < cols; ++j) {
                        const std::size_t to = c.index(row0, col0 + j);
                        for (int r = 0; r < rows; ++r) {
                            c.re[to + r] = (first ? 0.0 : c.re[to + r]) + re[j * kRows + r];
                            c.im[to + r] = (first ? 0.0 : c.im[to + r]) + im[j * kRows + r];
                        }
                    }
                }
            }
        }
    });
}

// Writes `depth` steps of a tile, column by column: element p of column j read at
// re[j * jStride + p * pStride] and the same place of im (zero for a null im) for j <
// cols, zero beyond. One loop for every layout of b: split planes, their transpose, a
// field's interleaved samples (stride 2) or its real samples.
void packStrided(int cols, int depth, double* to, const double* re, const double* im, std::size_t jStride,
                 std::size_t pStride) {
    for (int j = 0; j < kCols; ++j) {
        double* toRe = to + j;
        double* toIm = to + kCols + j;
        if (j >= cols) {
            for (int p = 0; p < depth; ++p) toRe[p * kStep] = toIm[p * kStep] = 0.0;
            continue;
        }
        const double* fromRe = re + j * jStride;
        for (int p = 0; p < depth; ++p) toRe[p * kStep] = fromRe[p * pStride];
        if (!im) {
            for (int p = 0; p < depth; ++p) toIm[p * kStep] = 0.0;
            continue;
        }
        const double* fromIm = im + j * jStride;
        for (int p = 0; p < depth; ++p) toIm[p * kStep] = fromIm[p * pStride];
    }
}

}  // namespace

void multiply(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c) {
    multiplyPacked(a, c, [&b](int col0, int cols, int p0, int depth, double* to) {
        const std::size_t at = b.index(p0, col0);
        packStrided(cols, depth, to, &b.re[at], &b.im[at], std::size_t(b.rows), 1);
    });
}

void multiply(const SplitMatrix& a, const SampleSource& b, SplitMatrix& c) {
    const std::size_t ld = std::size_t(a.cols);
    multiplyPacked(a, c, [&b, ld](int col0, int cols, int p0, int depth, double* to) {
        const std::size_t first = std::size_t(col0) * ld + p0;
        if (b.isReal()) {
            packStrided(cols, depth, to, b.real + first, nullptr, ld, 1);
        } else {
            const double* v = reinterpret_cast<const double*>(b.complex + first);  // re, im pairs
            packStrided(cols, depth, to, v, v + 1, 2 * ld, 2);
        }
    });
}

void multiplyTransposed(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c) {
    multiplyPacked(a, c, [&b](int col0, int cols, int p0, int depth, double* to) {
        const std::size_t at = b.index(col0, p0);
        packStrided(cols, depth, to, &b.re[at], &b.im[at], 1, std::size_t(b.rows));
    });
}

}  // namespace rw
