// Hard-edged apertures and screens: their place on the grid, written out sample by
// sample on small grids, and the exactness of what passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/elements/hard_edge.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::Opening;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// A field whose samples all differ, so a passed sample shows where it came from.
OwnedField distinctField(int n, double size) {
    OwnedField f(n, size);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) f.at(r, c) = Complex(1 + r + 10.0 * c, -0.5 - r * c);
    f.params.curvature = 0.25;
    f.params.fftCount = 1;
    return f;
}

// The output drawn row by row: '#' for a sample passed bit for bit, '.' for an exact
// zero; anything else fails the test.
std::vector<std::string> picture(const OwnedField& f, const OwnedOutput& out) {
    std::vector<std::string> rows(f.n(), std::string(f.n(), '?'));
    for (int r = 0; r < f.n(); ++r)
        for (int c = 0; c < f.n(); ++c) {
            const Complex v = out.at(r, c), original = f.in().at(r, c);
            if (v.real() == original.real() && v.imag() == original.imag()) rows[r][c] = '#';
            else if (v.real() == 0.0 && v.imag() == 0.0) rows[r][c] = '.';
        }
    return rows;
}

std::vector<std::string> circle(const OwnedField& f, double radius, double xShift, double yShift,
                                Opening opening) {
    OwnedOutput out(f.in());
    rw::circularElement(f.in(), radius, xShift, yShift, opening, out.view);
    return picture(f, out);
}

std::vector<std::string> rectangle(const OwnedField& f, double w, double h, double xShift,
                                   double yShift, double phi, Opening opening) {
    OwnedOutput out(f.in());
    rw::rectangularElement(f.in(), w, h, xShift, yShift, phi, opening, out.view);
    return picture(f, out);
}

// The complement of a picture: what a screen of the same shape shows.
std::vector<std::string> inverted(std::vector<std::string> rows) {
    for (std::string& row : rows)
        for (char& ch : row) ch = ch == '#' ? '.' : '#';
    return rows;
}

// N = 8 on an 8 mm grid: one sample per millimetre, the centre at row 4, column 4.
const double kSize = 0.008, kDx = 0.001;

}  // namespace

TEST(CircularElement, SitsAtItsShiftOnTheGrid) {
    const OwnedField f = distinctField(8, kSize);
    // x_shift = +2 mm moves the centre two columns right, y_shift = -1 mm one row up.
    const std::vector<std::string> expected = {
        "........",
        "........",
        "......#.",
        ".....###",
        "......#.",
        "........",
        "........",
        "........",
    };
    EXPECT_EQ(circle(f, 1.2 * kDx, 2 * kDx, -kDx, Opening::Inside), expected);
    EXPECT_EQ(circle(f, -1.2 * kDx, 2 * kDx, -kDx, Opening::Inside), expected);  // |R|
    EXPECT_EQ(circle(f, 1.2 * kDx, 2 * kDx, -kDx, Opening::Outside), inverted(expected));
}

TEST(CircularElement, RimBelongsToTheApertureAndScreensAreExactComplements) {
    const OwnedField f = distinctField(8, kSize);
    // R = 0 on a sample: only that sample is inside.
    std::vector<std::string> one(8, "........");
    one[4][4] = '#';
    EXPECT_EQ(circle(f, 0, 0, 0, Opening::Inside), one);
    EXPECT_EQ(circle(f, 0, 0, 0, Opening::Outside), inverted(one));
    // R = 2 mm: the four samples at exactly 2 mm (the rim) pass the aperture; those at
    // sqrt(5) mm do not.
    const std::vector<std::string> rim = {
        "........",
        "........",
        "....#...",
        "...###..",
        "..#####.",
        "...###..",
        "....#...",
        "........",
    };
    EXPECT_EQ(circle(f, 2 * kDx, 0, 0, Opening::Inside), rim);
    EXPECT_EQ(circle(f, 2 * kDx, 0, 0, Opening::Outside), inverted(rim));
}

TEST(RectangularElement, WidthAlongColumnsHeightAlongRows) {
    const OwnedField f = distinctField(8, kSize);
    // w = 3 mm, h = 1 mm centred on column 3, row 6.
    std::vector<std::string> bar(8, "........");
    bar[6] = "..###...";
    EXPECT_EQ(rectangle(f, 3 * kDx, kDx, -kDx, 2 * kDx, 0, Opening::Inside), bar);
    EXPECT_EQ(rectangle(f, 3 * kDx, kDx, -kDx, 2 * kDx, 0, Opening::Outside), inverted(bar));
    // Exchanging w and h stands the bar up along the rows.
    std::vector<std::string> post(8, "........");
    for (int r = 5; r <= 7; ++r) post[r][3] = '#';
    EXPECT_EQ(rectangle(f, kDx, 3 * kDx, -kDx, 2 * kDx, 0, Opening::Inside), post);
}

TEST(RectangularElement, PositivePhiTurnsTheWidthTowardsLowerRows) {
    const OwnedField f = distinctField(8, kSize);
    const std::vector<std::string> plus45 = {
        "........",
        "........",
        "......#.",
        ".....#..",
        "....#...",
        "...#....",
        "..#.....",
        "........",
    };
    std::vector<std::string> minus45(8, "........");
    for (int k = -2; k <= 2; ++k) minus45[4 + k][4 + k] = '#';
    std::vector<std::string> upright(8, "........");
    for (int r = 1; r <= 7; ++r) upright[r][4] = '#';
    struct Case { double phi; const std::vector<std::string>& expected; };
    const Case cases[] = {{45, plus45}, {-45, minus45}, {90, upright}, {-90, upright}, {405, plus45}};
    for (const Case& c : cases) {
        EXPECT_EQ(rectangle(f, 7 * kDx, kDx, 0, 0, c.phi, Opening::Inside), c.expected) << c.phi;
        EXPECT_EQ(rectangle(f, 7 * kDx, kDx, 0, 0, c.phi, Opening::Outside), inverted(c.expected))
            << c.phi;
    }
}

TEST(RectangularElement, EdgePassesApertureAndScreenAlike) {
    const OwnedField f = distinctField(8, kSize);
    // A 2 mm square: the ring at exactly 1 mm is its edge, only the centre is inside.
    std::vector<std::string> square(8, "........");
    for (int r = 3; r <= 5; ++r) square[r] = "...###..";
    std::vector<std::string> screen(8, "########");
    screen[4][4] = '.';
    EXPECT_EQ(rectangle(f, 2 * kDx, 2 * kDx, 0, 0, 0, Opening::Inside), square);
    EXPECT_EQ(rectangle(f, 2 * kDx, 2 * kDx, 0, 0, 0, Opening::Outside), screen);
}

TEST(RectangularElement, NegativeSizeBlocksApertureAndOpensScreen) {
    const OwnedField f = distinctField(8, kSize);
    const std::vector<std::string> none(8, "........"), all(8, "########");
    for (double phi : {0.0, 30.0}) {
        EXPECT_EQ(rectangle(f, -3 * kDx, 3 * kDx, 0, 0, phi, Opening::Inside), none);
        EXPECT_EQ(rectangle(f, 3 * kDx, -3 * kDx, 0, 0, phi, Opening::Inside), none);
        EXPECT_EQ(rectangle(f, -3 * kDx, 3 * kDx, 0, 0, phi, Opening::Outside), all);
    }
}

TEST(RectangularElement, RotatedMatchesALiteralReference) {
    // The turned rectangle against the rotation written out per sample, on a grid large
    // enough to show any slip of the angle or the axes.
    const int n = 64;
    const double size = 0.064;
    const OwnedField f = distinctField(n, size);
    const double w = 0.021, h = 0.0083, xShift = 0.0031, yShift = -0.0047;
    for (double phi : {17.0, -63.0, 150.0}) {
        const double theta = phi * (-3.1415927 / 180);
        std::vector<std::string> expected(n, std::string(n, '.'));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const double X = (c - n / 2) * (size / n) - xShift;
                const double Y = (r - n / 2) * (size / n) - yShift;
                const double u = X * std::cos(theta) + Y * std::sin(theta);
                const double v = Y * std::cos(theta) - X * std::sin(theta);
                if (std::fabs(u) <= w / 2 && std::fabs(v) <= h / 2) expected[r][c] = '#';
            }
        EXPECT_EQ(rectangle(f, w, h, xShift, yShift, phi, Opening::Inside), expected) << phi;
    }
}
