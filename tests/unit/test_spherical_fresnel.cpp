// RWLensFresnel's routine: the convolution step over the scaled distance, divided by the
// grid scale; the focus and the planes behind it refused before any work.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/propagation/convolution_step.hpp"
#include "commands/propagation/lens_fresnel.hpp"
#include "commands/propagation/spherical.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// The amplitude cycles through 1.0 to 1.4 and never reaches zero, while the phase climbs with r
// and falls with c, so swapped rows and columns would show. At r = 1, c = 2 the sample has
// amplitude 1.3 (13 % 5 = 3) and phase -1.1.
OwnedField textured(int n) {
    OwnedField f(n, 0.004, 6e-7);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) f.at(r, c) = std::polar(1.0 + 0.1 * ((r * 7 + c * 3) % 5), 0.3 * r - 0.7 * c);
    return f;
}

TEST(LensFresnel, IsTheConvolutionStepOverTheScaledDistanceDividedByTheScale) {
    struct Case {
        int n;
        double f, z, curvature;
    };
    // Together these cover even and odd N, both signs of f, and a field that arrives with
    // curvature already set.
    const Case cases[] = {{16, 1.0, 0.4, 0.0}, {15, -2.0, 1.0, 0.0}, {16, 3.0, 0.3, 0.5}};
    for (const Case& k : cases) {
        OwnedField in = textured(k.n);
        in.params.curvature = k.curvature;
        OwnedOutput out(in.in());
        rw::lensFresnel(k.f, k.z, in.in(), out.view);
        const rw::SphericalStep s = rw::sphericalStep(k.f, k.z, in.params, 0.0);
        OwnedOutput plain(in.in());
        rw::convolutionStep(in.in(), s.zEff, plain.view);
        double worst = 0, scale = 0;
        for (std::size_t j = 0; j < out.samples.size(); ++j) {
            // The error is judged against the largest expected magnitude, not sample by sample, so
            // nearly dark samples do not inflate it.
            worst = std::max(worst, std::abs(out.samples[j] - plain.samples[j] / s.m));
            scale = std::max(scale, std::abs(plain.samples[j] / s.m));
        }
        EXPECT_LT(worst, 1e-14 * scale) << k.n;
        EXPECT_EQ(out.view.params.size, s.newSize);
        EXPECT_EQ(out.view.params.curvature, s.newCurvature);
    }
}

TEST(LensFresnel, RefusesTheFocusAndThePlanesBehindIt) {
    const OwnedField in = textured(16);
    // Taken from sphericalStep instead of written as 1.0, so that the first z equals the computed
    // focus to the last bit.
    const double fEff = rw::sphericalStep(1.0, 0.0, in.params, 0.0).fEff;
    for (double z : {fEff, 1.5, 100.0}) {
        OwnedOutput out(in.in());
        try {
            rw::lensFresnel(1.0, z, in.in(), out.view);
            ADD_FAILURE() << "accepted z = " << z;
        } catch (const rw::Error& e) {
            EXPECT_EQ(std::string(e.what()), rw::kBehindTheFocus);
        }
        // Relies on the output starting at zero: a sample written before the throw would show
        // here.
        for (const Complex& v : out.samples) EXPECT_EQ(v, Complex(0));
    }
}

}  // namespace
