// RWCircApertureArea's routine: the weights add up to the circle's area exactly (the
// staircase of a hard edge does not), cells wholly inside keep their samples bit for
// bit and cells wholly outside become 0, each weight against a literal count of a fine
// subgrid of its cell, and its refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "area_aperture.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

namespace {

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

const double kPi = std::acos(-1.0);

TEST(AreaAperture, WeightsHoldTheCircleAndMatchASubgridCount) {
    const int n = 64;
    const double size = 0.01, d = size / n;
    for (double radius : {7.3 * d, -11.05 * d, 0.4 * d}) {
        for (double shift : {0.0, 0.37 * d}) {
            const OwnedField f(n, size, 1e-6, Complex(0.5, -2.0));
            OwnedOutput out(f.in());
            rw::circularApertureByArea(f.in(), radius, shift, -shift / 2, out.view);
            double area = 0.0, worst = 0.0;
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r) {
                    const Complex v = out.at(r, c);
                    const double share = v.real() / 0.5;
                    EXPECT_EQ(v.imag(), -2.0 * share);
                    area += share * d * d;
                    // 200 x 200 points of the cell: the share to about 1/200.
                    const double x0 = (c - n / 2) * d - shift, y0 = (r - n / 2) * d + shift / 2;
                    int in = 0;
                    for (int i = 0; i < 200; ++i)
                        for (int j = 0; j < 200; ++j) {
                            const double x = x0 + ((i + 0.5) / 200 - 0.5) * d, y = y0 + ((j + 0.5) / 200 - 0.5) * d;
                            in += x * x + y * y <= radius * radius;
                        }
                    worst = std::max(worst, std::fabs(share - in / 40000.0));
                    if (in == 40000) EXPECT_EQ(v, Complex(0.5, -2.0));
                    if (in == 0) EXPECT_EQ(v, Complex(0.0, 0.0));
                }
            EXPECT_NEAR(area, kPi * radius * radius, 1e-12 * kPi * radius * radius);
            EXPECT_LT(worst, 0.01);
        }
    }
}

TEST(AreaAperture, Refusals) {
    const OwnedField f(16);
    OwnedOutput out(f.in());
    struct Bad { double r, x, y; const char* message; };
    for (const Bad& b : {Bad{NAN, 0, 0, "R must be finite."}, Bad{INFINITY, 0, 0, "R must be finite."},
                         Bad{1e-3, NAN, 0, "x_shift and y_shift must be finite."},
                         Bad{1e-3, 0, -INFINITY, "x_shift and y_shift must be finite."}}) {
        try {
            rw::circularApertureByArea(f.in(), b.r, b.x, b.y, out.view);
            ADD_FAILURE() << "accepted: " << b.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(b.message, e.what());
        }
    }
}

}  // namespace
