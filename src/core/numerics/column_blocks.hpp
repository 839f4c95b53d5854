// Loops over the columns of an n x n field, cut into blocks that may run on worker
// threads. The blocks depend on n alone, never on the thread count, and every sample is
// computed by the same code whichever thread runs its block, so results are identical
// for any thread count.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "field.hpp"
#include "parallel.hpp"

namespace rw {

// Samples per block, about: large enough to pay for handing a block to a thread, small
// enough that the blocks spread evenly over the threads.
inline constexpr std::size_t kBlockSamples = 32768;

inline std::size_t columnsPerBlock(int n) {
    return std::max<std::size_t>(1, kBlockSamples / std::max<std::size_t>(1, std::size_t(n)));
}

// Runs body(begin, end) for the chunks of `grain` items of [0, count), on the pool or on
// the calling thread. Every chunk runs the one compiled body,
// whether alone or on the pool: two copies of a loop may be compiled differently and
// then disagree on which NaN a product of two NaNs returns.
template <class Body>
void forEachChunkOf(std::size_t count, std::size_t grain, double costPerItem, Body&& body) {
    parallel::forEachChunk(count, grain, costPerItem,
                           [&body](std::size_t begin, std::size_t end) { body(begin, end); });
}

// A body handed to the pool counts as escaped, and with it everything it captures by
// reference: a double it reads may, for all the compiler knows, be overwritten by any
// store into the output, and is then read again at every sample, which also stops the
// loop from vectorising. Bodies therefore copy the scalars and pointers their loops read
// into locals first.

// Calls body(firstColumn, endColumn) for blocks of the columns [0, columns) of fields with
// `rows` rows. costPerSample is one thread's time for one sample, in nanoseconds roughly;
// small fields stay on the calling thread.
template <class Body>
void forEachColumnBlock(int columns, int rows, double costPerSample, Body&& body) {
    forEachChunkOf(std::size_t(columns), columnsPerBlock(rows), costPerSample * rows,
                   [&body](std::size_t begin, std::size_t end) { body(int(begin), int(end)); });
}

// Sums over blocks of the columns [0, columns) of fields with `rows` rows: body(c0, c1,
// sums) adds what the columns [c0, c1) contribute into `sums` (zero at the start of each
// block); the blocks' sums are added in block order, so they do not depend on the thread
// count.
template <std::size_t K, class Body>
std::array<double, K> sumOverColumnBlocks(int columns, int rows, double costPerSample, Body&& body) {
    const std::size_t grain = columnsPerBlock(rows);
    std::vector<std::array<double, K>> partial((std::size_t(columns) + grain - 1) / grain);
    forEachColumnBlock(columns, rows, costPerSample, [&](int c0, int c1) {
        std::array<double, K> sums{};
        body(c0, c1, sums);
        partial[std::size_t(c0) / grain] = sums;
    });
    std::array<double, K> total{};
    for (const std::array<double, K>& p : partial)
        for (std::size_t k = 0; k < K; ++k) total[k] += p[k];
    return total;
}

// The same over a flat range of samples [0, count).
template <class Body>
void forEachSampleBlock(std::size_t count, double costPerSample, Body&& body) {
    forEachChunkOf(count, kBlockSamples, costPerSample, body);
}

}  // namespace rw
