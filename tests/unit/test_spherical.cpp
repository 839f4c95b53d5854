// Propagation in spherical coordinates by the spectral step, and the return to normal
// coordinates: the change of coordinates against its formulas, the samples against
// RWForvard's routine rescaled and turned by hand, a focused Gaussian beam against the
// closed form, and the conversion against the thin-lens phase written out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "commands/propagation/convert.hpp"
#include "commands/propagation/forvard.hpp"
#include "commands/propagation/spherical.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

const double kPi = std::acos(-1.0);

// A Gaussian of 1/e amplitude radius w centred on the grid, with a small tilt along x so
// that a turn or a shift of the image shows.
OwnedField gaussian(int n, double size, double lambda, double w, double tilt = 0.0) {
    OwnedField f(n, size, lambda);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double x = rw::sampleCoordinate(c, n, size), y = rw::sampleCoordinate(r, n, size);
            f.at(r, c) = std::polar(std::exp(-(x * x + y * y) / (w * w)), tilt * x / w);
        }
    return f;
}

double maxDifference(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    double worst = 0;
    for (std::size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
    return worst;
}

TEST(SphericalStep, FollowsTheLensFormulas) {
    rw::GridParams flat;
    flat.size = 0.01;
    flat.lambda = 1e-6;
    const double R = 0.01 * 0.01 * 10000000.0 / 1e-6;  // stands for a flat wavefront
    rw::GridParams curved = flat;
    curved.curvature = 0.5;  // focus 2 ahead
    struct Case {
        const rw::GridParams* in;
        double f, z, fEff;
    };
    const Case cases[] = {
        {&flat, 1.0, 0.4, R * 1.0 / (R + 1.0)},
        {&flat, -2.0, 3.0, R * -2.0 / (R - 2.0)},
        {&curved, 2.0, 0.5, 1.0},          // two lenses of 2 in contact
        {&curved, -2.0, 0.5, flat.size * flat.size * 10000000.0 / flat.lambda},  // R + f = 0
    };
    for (const Case& k : cases) {
        const rw::SphericalStep s = rw::sphericalStep(k.f, k.z, *k.in, 10000000.0);
        EXPECT_NEAR(s.fEff, k.fEff, 1e-15 * std::fabs(k.fEff));
        EXPECT_DOUBLE_EQ(s.zEff, s.fEff * k.z / (s.fEff - k.z));
        EXPECT_DOUBLE_EQ(s.m, (s.fEff - k.z) / s.fEff);
        EXPECT_DOUBLE_EQ(s.newSize, k.in->size * s.m);
        EXPECT_DOUBLE_EQ(s.newCurvature, 1.0 / (s.fEff - k.z));
    }
    // Exactly at the focus: the distance the caller chose, size 0, curvature -infinity.
    const double fEff = R * 1.0 / (R + 1.0);
    const rw::SphericalStep atFocus = rw::sphericalStep(1.0, fEff, flat, 10000000.0);
    EXPECT_EQ(atFocus.zEff, 10000000.0);
    EXPECT_EQ(atFocus.newSize, 0.0);
    EXPECT_EQ(atFocus.newCurvature, -std::numeric_limits<double>::infinity());
}

// RWForvard's routine without its constant phase, divided by m, turned about the grid
// centre (row and column n/2) when the scaled distance is negative: written plainly.
std::vector<Complex> referenceLensForvard(double f, double z, const OwnedField& in) {
    const int n = in.n();
    const rw::SphericalStep s = rw::sphericalStep(f, z, in.params, 10000000.0);
    OwnedOutput plain(in.in());
    rw::forvard(s.zEff, in.in(), plain.view);
    const Complex undo = std::polar(1.0, -std::fabs(s.zEff) * 6.283185308 / in.params.lambda);
    std::vector<Complex> expected(rw::sampleCount(n));
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            int rs = r, cs = c;
            if (s.zEff < 0) {  // the sample at offset (y, x) from the centre comes from (-y, -x)
                rs = ((n / 2 - (r - n / 2)) % n + n) % n;
                cs = ((n / 2 - (c - n / 2)) % n + n) % n;
            }
            expected[std::size_t(c) * n + r] = plain.at(rs, cs) * undo / s.m;
        }
    return expected;
}

TEST(LensForvard, IsTheSpectralStepRescaledAndTurnedBeyondTheFocus) {
    struct Case {
        int n;
        double f, z, curvature;
    };
    const Case cases[] = {
        {16, 1.0, 0.3, 0.0},   // converging, before the focus
        {16, 1.0, 2.5, 0.0},   // beyond the focus: turned
        {15, 1.0, 2.5, 0.0},   // odd N, beyond the focus
        {17, -2.0, 1.0, 0.0},  // diverging, odd N
        {16, 3.0, 0.7, -0.4},  // already in spherical coordinates
        {16, 1.0, -0.5, 0.0},  // backwards
    };
    for (const Case& k : cases) {
        OwnedField in = gaussian(k.n, 0.004, 6e-7, 0.001, 0.7);
        in.params.curvature = k.curvature;
        in.params.fftCount = 2.6;
        OwnedOutput out(in.in());
        rw::lensForvard(k.f, k.z, in.in(), out.view);
        const std::vector<Complex> expected = referenceLensForvard(k.f, k.z, in);
        double scale = 0;
        for (const Complex& v : expected) scale = std::max(scale, std::abs(v));
        EXPECT_LT(maxDifference(out.samples, expected), 1e-12 * scale) << k.n << " " << k.z;
        const rw::SphericalStep s = rw::sphericalStep(k.f, k.z, in.params, 10000000.0);
        EXPECT_EQ(out.view.params.size, s.newSize);
        EXPECT_EQ(out.view.params.curvature, s.newCurvature);
        EXPECT_EQ(out.view.params.fftCount, 2.0);
        EXPECT_EQ(out.view.params.lambda, 6e-7);
    }
}

TEST(LensForvard, ZeroDistanceRecordsTheLensOnly) {
    const OwnedField in = gaussian(16, 0.01, 1e-6, 0.002, 0.5);
    OwnedOutput out(in.in());
    rw::lensForvard(1.0, 0.0, in.in(), out.view);
    EXPECT_LT(maxDifference(out.samples, in.samples), 1e-14);
    EXPECT_EQ(out.view.params.size, 0.01);
    EXPECT_DOUBLE_EQ(out.view.params.curvature, 1.0 / rw::sphericalStep(1.0, 0.0, in.params, 0).fEff);
}

TEST(LensForvard, DivergingLensGrowsTheGridAndKeepsThePower) {
    const OwnedField in = gaussian(64, 0.01, 1e-6, 0.001);
    OwnedOutput out(in.in());
    rw::lensForvard(-0.5, 1.0, in.in(), out.view);
    const double m = out.view.params.size / 0.01;
    EXPECT_NEAR(m, 3.0, 1e-8);  // (f - z) / f
    EXPECT_LT(out.view.params.curvature, 0.0);
    // Power on the physical grid: sum |u|^2 dx^2, dx scaled by m.
    double before = 0, after = 0;
    for (std::size_t k = 0; k < in.samples.size(); ++k) {
        before += std::norm(in.samples[k]);
        after += std::norm(out.samples[k]) * m * m;
    }
    EXPECT_NEAR(after / before, 1.0, 1e-12);
}

TEST(LensForvard, AtTheFocusTheGridCollapses) {
    const OwnedField in = gaussian(16, 0.01, 1e-6, 0.002);
    const double fEff = rw::sphericalStep(1.0, 0.0, in.params, 0).fEff;
    OwnedOutput out(in.in());
    rw::lensForvard(1.0, fEff, in.in(), out.view);
    EXPECT_EQ(out.view.params.size, 0.0);
    EXPECT_EQ(out.view.params.curvature, -std::numeric_limits<double>::infinity());
    for (const Complex& v : out.samples) EXPECT_FALSE(std::isfinite(v.real()) && std::isfinite(v.imag()));
}

// w^2 of the intensity along x on the output grid: 4 <x^2>, exact for a Gaussian.
double squaredRadius(const OwnedOutput& out) {
    const int n = out.view.n;
    double sum = 0, moment = 0;
    for (int c = 0; c < n; ++c) {
        const double x = rw::sampleCoordinate(c, n, out.view.params.size);
        for (int r = 0; r < n; ++r) {
            const double I = std::norm(out.at(r, c));
            sum += I;
            moment += I * x * x;
        }
    }
    return 4 * moment / sum;
}

TEST(LensForvard, FocusesAGaussianBeamWhereTheClosedFormSays) {
    // Waist w0 at a lens of focal length f: the new waist lies at f / (1 + (f/zR)^2) with
    // radius w0 / sqrt(1 + (zR/f)^2), zR = pi w0^2 / lambda. w^2(z) is a parabola in z, so
    // a fit through planes around the focus gives both.
    const double lambda = 1e-6, w0 = 1e-3, f = 3.0, size = 0.02;
    const double zR = kPi * w0 * w0 / lambda;
    const double waistAt = f / (1 + (f / zR) * (f / zR));
    const double waist = w0 / std::sqrt(1 + (zR / f) * (zR / f));
    const OwnedField in = gaussian(256, size, lambda, w0);
    // Least squares of w^2 = a z^2 + b z + c over the planes.
    double S[5] = {0, 0, 0, 0, 0}, T[3] = {0, 0, 0};
    for (int k = -3; k <= 3; ++k) {
        const double z = waistAt + 0.15 * k;
        OwnedOutput out(in.in());
        rw::lensForvard(f, z, in.in(), out.view);
        const double w2 = squaredRadius(out);
        double p = 1;
        for (int j = 0; j < 5; ++j, p *= z) {
            S[j] += p;
            if (j < 3) T[j] += p * w2;
        }
    }
    // Normal equations [S4 S3 S2; S3 S2 S1; S2 S1 S0] [a b c] = [T2 T1 T0], by Cramer.
    auto det = [](double a, double b, double c, double d, double e, double g, double h, double i, double j) {
        return a * (e * j - g * i) - b * (d * j - g * h) + c * (d * i - e * h);
    };
    const double D = det(S[4], S[3], S[2], S[3], S[2], S[1], S[2], S[1], S[0]);
    const double a = det(T[2], S[3], S[2], T[1], S[2], S[1], T[0], S[1], S[0]) / D;
    const double b = det(S[4], T[2], S[2], S[3], T[1], S[1], S[2], T[0], S[0]) / D;
    const double c = det(S[4], S[3], T[2], S[3], S[2], T[1], S[2], S[1], T[0]) / D;
    const double fittedAt = -b / (2 * a);
    const double fittedWaist = std::sqrt(c - b * b / (4 * a));
    EXPECT_NEAR(fittedAt / waistAt, 1.0, 1e-3);
    EXPECT_NEAR(fittedWaist / waist, 1.0, 1e-3);
}

TEST(Convert, AppliesTheConvergingWavefrontOfTheCurvature) {
    for (int n : {16, 15}) {
        OwnedField in = gaussian(n, 0.004, 6e-7, 0.001, 0.4);
        in.params.curvature = 2.5;  // focus 0.4 ahead
        in.params.fftCount = -1.5;
        OwnedOutput out(in.in());
        rw::convertToNormal(in.in(), out.view);
        const double k = 6.2831852 / 6e-7;
        double worst = 0;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const double x = rw::sampleCoordinate(c, n, 0.004), y = rw::sampleCoordinate(r, n, 0.004);
                // A lens of focal length 1/curvature: -k (x^2 + y^2) / (2 / curvature).
                const Complex expected = in.at(r, c) * std::polar(1.0, -k * 2.5 * (x * x + y * y) / 2);
                worst = std::max(worst, std::abs(out.at(r, c) - expected));
            }
        EXPECT_LT(worst, 1e-12);
        EXPECT_EQ(out.at(n / 2, n / 2), in.at(n / 2, n / 2));
        EXPECT_EQ(out.view.params.curvature, 0.0);
        EXPECT_EQ(out.view.params.size, 0.004);
        EXPECT_EQ(out.view.params.fftCount, -1.0);
        EXPECT_EQ(in.params.curvature, 2.5);
    }
}

TEST(Convert, NormalCoordinatesComeBackUnchanged) {
    const OwnedField in = gaussian(16, 0.01, 1e-6, 0.002, 0.5);
    OwnedOutput out(in.in());
    rw::convertToNormal(in.in(), out.view);
    EXPECT_EQ(out.samples, in.samples);
    EXPECT_EQ(out.view.params.curvature, 0.0);
}

}  // namespace
