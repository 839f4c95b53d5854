// The column-block helpers and the scratch buffers of the host-free routines: block sums
// added in block order whatever the thread count, against a plain loop over the blocks;
// scratch that is writable whole and refused when it cannot exist.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "column_blocks.hpp"
#include "thread_count.hpp"
#include "uninitialised.hpp"

namespace {

// Values whose sum depends on the order of the additions.
double term(int column, int row) { return std::ldexp(1.0 + 0.1 * ((column * 7 + row * 3) % 11), (column * row) % 60 - 30); }

std::array<double, 2> blockSums(int columns, int rows) {
    return rw::sumOverColumnBlocks<2>(columns, rows, 50.0, [&](int c0, int c1, std::array<double, 2>& s) {
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < rows; ++r) {
                s[0] += term(c, r);
                s[1] += term(c, r) * term(c, r);
            }
    });
}

TEST(ColumnBlocks, SumsAreAddedInBlockOrderAtEveryThreadCount) {
    for (int rows : {512, 1000}) {
        const int columns = 700;
        // The reference: each block from zero, the blocks added in order.
        const std::size_t grain = rw::columnsPerBlock(rows);
        std::array<double, 2> expected{};
        for (int c0 = 0; c0 < columns; c0 += int(grain)) {
            std::array<double, 2> block{};
            for (int c = c0; c < std::min(columns, c0 + int(grain)); ++c)
                for (int r = 0; r < rows; ++r) {
                    block[0] += term(c, r);
                    block[1] += term(c, r) * term(c, r);
                }
            expected[0] += block[0];
            expected[1] += block[1];
        }
        for (int threads : rw::test::kThreadCounts) {
            const rw::test::ScopedThreads scope(threads);
            const std::array<double, 2> sums = blockSums(columns, rows);
            EXPECT_EQ(sums[0], expected[0]) << rows << " rows, " << threads << " threads";
            EXPECT_EQ(sums[1], expected[1]) << rows << " rows, " << threads << " threads";
        }
        rw::test::expectIdenticalAtEveryThreadCount([&] {
            const std::array<double, 2> s = blockSums(columns, rows);
            return std::vector<double>(s.begin(), s.end());
        });
    }
}

TEST(ColumnBlocks, ScratchIsWritableWholeAndRefusedWhenItCannotExist) {
    for (std::size_t count : {std::size_t(3), std::size_t(1) << 18}) {  // from malloc, and in huge pages
        const rw::UninitialisedSamples s = rw::uninitialisedSamples(count);
        ASSERT_NE(s.get(), nullptr);
        for (std::size_t k = 0; k < count; ++k) s[k] = rw::Complex(double(k), -1.0);
        EXPECT_EQ(s[count - 1], rw::Complex(double(count - 1), -1.0));
    }
    // A count whose bytes wrap around to 16, and one that no machine has.
    EXPECT_THROW(rw::uninitialisedSamples(std::size_t(-1) / sizeof(rw::Complex) + 2), std::bad_alloc);
    EXPECT_THROW(rw::uninitialisedSamples(std::size_t(1) << 58), std::bad_alloc);
}

}  // namespace
