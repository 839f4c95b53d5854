/*
 * Walks the command table row by row, checking that names are unique, that lookup agrees with the
 * table and that banners and argument counts are consistent, then tests the conversion of doubles
 * to whole numbers. Row order matters, since the first forty rows are held to stricter rules.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "command_table.hpp"
#include "whole_number.hpp"

TEST(CommandTable, WellFormedRows) {
    ASSERT_GE(rw::kCommandCount, 41u);  // the forty, RWSampling and the commands added after it
    std::set<std::string> names;
    for (std::size_t i = 0; i < rw::kCommandCount; ++i) {
        const rw::CommandInfo& c = rw::kCommands[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second);
        // Comparing addresses demands the table's own row, not an equal copy.
        EXPECT_EQ(rw::findCommand(c.name), &c);
        const std::string banner = c.banner;
        const std::size_t stars = banner.find('\n');
        // This has to be an ASSERT: without a newline, stars would be npos and the string built
        // next would be impossibly long.
        ASSERT_TRUE(stars == 53 || stars == 100);
        const std::string frame = std::string(stars, '*') + "\n\n";
        EXPECT_EQ(banner.compare(0, frame.size(), frame), 0);
        EXPECT_EQ(banner.compare(banner.size() - frame.size(), frame.size(), frame), 0);
        EXPECT_NE(banner.find("\tRaywright for Matlab Optical Toolbox\n"), std::string::npos);
        EXPECT_NE(banner.find(std::string("\tUSAGE:\n\t")), std::string::npos);
        EXPECT_NE(banner.find(c.name), std::string::npos);
        // Bit k stands for input k, counted from zero: with two inputs the mask 0b11 shifts to 0,
        // while 0b100 leaves 1 and fails.
        EXPECT_EQ(c.scalarChecked >> c.inputs, 0u) << "scalar check beyond the inputs";
        // The forty take exact counts and refuse a bare call; commands added beside them
        // come after them in the table and may accept fewer arguments or outputs.
        const bool ofTheForty = i < 40;
        if (ofTheForty) {
            EXPECT_FALSE(c.outputOptional) << c.name;
            EXPECT_EQ(c.fewestInputs, -1) << c.name;
            EXPECT_EQ(c.fewestOutputs, -1) << c.name;
        }
        EXPECT_LE(c.fewestInputs, c.inputs) << c.name;
        EXPECT_LE(c.fewestOutputs, c.outputs) << c.name;
    }
    EXPECT_EQ(rw::findCommand("rwbegin"), nullptr);
    EXPECT_EQ(rw::findCommand(""), nullptr);
}

TEST(WholeNumber, TruncatesTowardZeroAndSaturates) {
    struct Case { double x; long long whole; };
    // Infinities and 1e300 stop at 2^62 in size, and NaN becomes 0.
    const Case cases[] = {{10.9, 10}, {9.5, 9}, {-0.9, 0}, {-4.2, -4}, {0.0, 0},
                          {NAN, 0}, {INFINITY, 4611686018427387904LL},
                          {-INFINITY, -4611686018427387904LL}, {1e300, 4611686018427387904LL}};
    for (const Case& c : cases) EXPECT_EQ(rw::truncateToWhole(c.x), c.whole) << c.x;
}
