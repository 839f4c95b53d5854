#include "complex_product.hpp"

#include <algorithm>

#include "parallel.hpp"

namespace rw {
namespace {

constexpr int kPanelRows = 8;    // rows of a per micro-tile (two AVX2 vectors)
constexpr int kTileCols = 4;     // columns of c per micro-tile
constexpr int kDepthBlock = 256; // inner-dimension block: a panel of a stays in L1/L2

// Panel of a: kPanelRows rows x depth, stored p-major so a micro-tile reads it in order.
// Rows beyond a.rows are zero.
void packPanel(const SplitMatrix& a, int row0, int p0, int depth, double* re, double* im) {
    const int rows = std::min(kPanelRows, a.rows - row0);
    for (int p = 0; p < depth; ++p) {
        const std::size_t from = a.index(row0, p0 + p);
        for (int r = 0; r < kPanelRows; ++r) {
            re[p * kPanelRows + r] = r < rows ? a.re[from + r] : 0.0;
            im[p * kPanelRows + r] = r < rows ? a.im[from + r] : 0.0;
        }
    }
}

// c(row0 .. +kPanelRows, col0 .. +cols) += panel * b(p0 .. +depth, col0 .. +cols).
// ThreadSanitizer cannot instrument the ifunc resolver of a cloned function (it runs
// before the sanitizer starts), so its build keeps the default clone only.
#if defined(__SANITIZE_THREAD__)
#define RW_TILE_CLONES
#else
#define RW_TILE_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
RW_TILE_CLONES
void microTile(const double* pr, const double* pi, const SplitMatrix& b, int p0, int depth,
               int col0, int cols, SplitMatrix& c, int row0) {
    double accRe[kTileCols][kPanelRows] = {};
    double accIm[kTileCols][kPanelRows] = {};
    const double* bre[kTileCols];
    const double* bim[kTileCols];
    for (int j = 0; j < kTileCols; ++j) {
        const int col = col0 + std::min(j, cols - 1);  // repeat the last column; not stored
        bre[j] = &b.re[b.index(p0, col)];
        bim[j] = &b.im[b.index(p0, col)];
    }
    for (int p = 0; p < depth; ++p) {
        const double* ar = pr + p * kPanelRows;
        const double* ai = pi + p * kPanelRows;
        for (int j = 0; j < kTileCols; ++j) {
            const double br = bre[j][p], bi = bim[j][p];
            for (int r = 0; r < kPanelRows; ++r) {
                accRe[j][r] += ar[r] * br - ai[r] * bi;
                accIm[j][r] += ar[r] * bi + ai[r] * br;
            }
        }
    }
    const int rows = std::min(kPanelRows, c.rows - row0);
    for (int j = 0; j < cols; ++j) {
        const std::size_t to = c.index(row0, col0 + j);
        for (int r = 0; r < rows; ++r) {
            c.re[to + r] += accRe[j][r];
            c.im[to + r] += accIm[j][r];
        }
    }
}

}  // namespace

void multiply(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c) {
    std::fill(c.re.begin(), c.re.end(), 0.0);
    std::fill(c.im.begin(), c.im.end(), 0.0);
    const int panels = (a.rows + kPanelRows - 1) / kPanelRows;
    std::vector<double> packRe(std::size_t(panels) * kPanelRows * kDepthBlock);
    std::vector<double> packIm(packRe.size());
    // Threads share out the panels to pack, then the column tiles of c: every element of
    // c is summed over the depth blocks in the same order whichever thread computes it.
    for (int p0 = 0; p0 < a.cols; p0 += kDepthBlock) {
        const int depth = std::min(kDepthBlock, a.cols - p0);
        parallel::forEachChunk(std::size_t(panels), 16, double(kPanelRows) * depth, [&](std::size_t k0, std::size_t k1) {
            for (std::size_t k = k0; k < k1; ++k)
                packPanel(a, int(k) * kPanelRows, p0, depth, &packRe[k * kPanelRows * kDepthBlock],
                          &packIm[k * kPanelRows * kDepthBlock]);
        });
        const std::size_t tiles = (std::size_t(b.cols) + kTileCols - 1) / kTileCols;
        const double tileCost = 0.5 * double(panels) * kPanelRows * kTileCols * depth;  // about 2 flops a ns
        parallel::forEachChunk(tiles, 4, tileCost, [&](std::size_t t0, std::size_t t1) {
            for (std::size_t tile = t0; tile < t1; ++tile) {
                const int col0 = int(tile) * kTileCols;
                const int cols = std::min(kTileCols, b.cols - col0);
                for (int k = 0; k < panels; ++k)
                    microTile(&packRe[std::size_t(k) * kPanelRows * kDepthBlock],
                              &packIm[std::size_t(k) * kPanelRows * kDepthBlock], b, p0, depth, col0, cols, c,
                              k * kPanelRows);
            }
        });
    }
}

}  // namespace rw
