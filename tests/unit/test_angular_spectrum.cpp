// RWAngularSpectrum's routine against the first Rayleigh-Sommerfeld integral evaluated
// directly, sample by sample, in a non-paraxial case where the Fresnel transfer function
// is more than 10% off; at a long distance where the band limit keeps the sampled
// transfer function from aliasing; forwards and back; and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "angular_spectrum.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "forvard.hpp"

namespace {

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

const double kPi = std::acos(-1.0);

// U(x, y, z) = sum over the input samples of U0 z (1 - i k r) exp(i k r) / (2 pi r^3) dx^2:
// the first Rayleigh-Sommerfeld solution, exact for any angle, at one output sample.
Complex rayleighSommerfeld(const OwnedField& f, double z, int row, int col) {
    const int n = f.n();
    const double dx = f.params.size / n, k = 2.0 * kPi / f.params.lambda;
    const double x = (col - n / 2) * dx, y = (row - n / 2) * dx;
    Complex sum = 0.0;
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r) {
            const Complex u0 = f.samples[std::size_t(c) * n + r];
            if (u0 == 0.0) continue;
            const double ddx = x - (c - n / 2) * dx, ddy = y - (r - n / 2) * dx;
            const double rr = std::sqrt(ddx * ddx + ddy * ddy + z * z);
            sum += u0 * z * Complex(1.0, -k * rr) * std::exp(Complex(0.0, k * rr)) / (2.0 * kPi * rr * rr * rr);
        }
    }
    return sum * dx * dx;
}

OwnedField gaussian(int n, double spacingInWaves, double waistInWaves) {
    const double lambda = 1e-6;
    OwnedField f(n, n * spacingInWaves * lambda, lambda);
    const double dx = f.params.size / n, w = waistInWaves * lambda;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double x = (c - n / 2) * dx, y = (r - n / 2) * dx;
            f.at(r, c) = std::exp(-(x * x + y * y) / (w * w));
        }
    return f;
}

OwnedField disc(int n, double spacingInWaves, double radiusInWaves) {
    const double lambda = 1e-6;
    OwnedField f(n, n * spacingInWaves * lambda, lambda, 0.0);
    const double dx = f.params.size / n, a = radiusInWaves * lambda;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double x = (c - n / 2) * dx, y = (r - n / 2) * dx;
            if (x * x + y * y < a * a) f.at(r, c) = 1.0;
        }
    return f;
}

// Largest difference from the direct integral along the central row, columns
// [first, last), relative to the integral's largest modulus there.
double errorAlongRow(const OwnedField& f, const OwnedOutput& out, double z, int first, int last) {
    const int row = f.n() / 2;
    std::vector<Complex> reference;
    double peak = 0.0;
    for (int c = first; c < last; ++c) {
        reference.push_back(rayleighSommerfeld(f, z, row, c));
        peak = std::max(peak, std::abs(reference.back()));
    }
    double worst = 0.0;
    for (int c = first; c < last; ++c) worst = std::max(worst, std::abs(out.at(row, c) - reference[c - first]));
    return worst / peak;
}

TEST(AngularSpectrum, MatchesRayleighSommerfeldWhereFresnelFails) {
    // A Gaussian of waist 0.8 wavelengths on lambda/4 samples, 12 wavelengths on: its
    // light leaves at up to 60 degrees. The central half of the row stays clear of the
    // light that the periodic grid brings back in.
    const int n = 256;
    const OwnedField f = gaussian(n, 0.25, 0.8);
    const double z = 12 * f.params.lambda;
    OwnedOutput exact(f.in()), fresnel(f.in());
    rw::angularSpectrum(z, f.in(), exact.view);
    rw::forvard(z, f.in(), fresnel.view);
    EXPECT_LT(errorAlongRow(f, exact, z, n / 4, 3 * n / 4), 1e-3);
    EXPECT_GT(errorAlongRow(f, fresnel, z, n / 4, 3 * n / 4), 0.1);
}

TEST(AngularSpectrum, BandLimitKeepsTheLongDistanceFromAliasing) {
    // A disc of radius 8 wavelengths on a grid of 128 wavelengths, 200 wavelengths on:
    // the transfer function's phase varies faster than its samples beyond 0.30 / lambda;
    // sampled there anyway it puts 4.5% of noise on the axis.
    const int n = 512;
    const OwnedField f = disc(n, 0.25, 8.0);
    const double z = 200 * f.params.lambda;
    OwnedOutput out(f.in());
    rw::angularSpectrum(z, f.in(), out.view);
    EXPECT_LT(errorAlongRow(f, out, z, n / 2 - 16, n / 2 + 16), 1e-2);
    EXPECT_NEAR(rw::angularSpectrumBandLimit(z, f.params.lambda, 1.0 / f.params.size) * f.params.lambda,
                1.0 / std::sqrt(1.0 + (400.0 / 128.0) * (400.0 / 128.0)), 1e-15);
}

TEST(AngularSpectrum, BackwardsUndoesForwardsWithinTheBand) {
    // The Gaussian's spectrum beyond the band is below 1e-9 of its peak.
    const OwnedField f = gaussian(128, 0.5, 3.0);
    for (double z : {7e-6, -7e-6, 3.25e-5}) {
        OwnedOutput there(f.in()), back(f.in());
        rw::angularSpectrum(z, f.in(), there.view);
        rw::angularSpectrum(-z, rw::FieldIn{there.samples.data(), 128, f.params}, back.view);
        double worst = 0.0;
        for (std::size_t k = 0; k < f.samples.size(); ++k)
            worst = std::max(worst, std::abs(back.samples[k] - f.samples[k]));
        EXPECT_LT(worst, 1e-9) << "z = " << z;
    }
}

TEST(AngularSpectrum, UniformFieldTakesThePhaseOfTheDistance) {
    // Only zero frequency: exp(i 2 pi z / lambda), for a distance of 1e6 + 1/8 wavelengths.
    const OwnedField f(64, 1e-4, 1e-6);
    const double z = (1e6 + 0.125) * 1e-6;
    OwnedOutput out(f.in());
    rw::angularSpectrum(z, f.in(), out.view);
    for (const Complex& v : out.samples) {
        ASSERT_NEAR(v.real(), std::sqrt(0.5), 1e-9);
        ASSERT_NEAR(v.imag(), std::sqrt(0.5), 1e-9);
    }
}

TEST(AngularSpectrum, Refusals) {
    struct Bad {
        double z;
        double curvature, lambda, size;
        const char* message;
    };
    const Bad cases[] = {
        {0.1, 2.0, 1e-6, 0.01, "No spherical coordinates allowed. Use RWConvert first"},
        {0.1, 0.0, 0.0, 0.01, "The field's wavelength and size must be positive."},
        {0.1, 0.0, -1e-6, 0.01, "The field's wavelength and size must be positive."},
        {0.1, 0.0, 1e-6, 0.0, "The field's wavelength and size must be positive."},
        {0.1, 0.0, 1e-6, NAN, "The field's wavelength and size must be positive."},
        {INFINITY, 0.0, 1e-6, 0.01, "z must be finite."},
        {NAN, 0.0, 1e-6, 0.01, "z must be finite."},
    };
    for (const Bad& b : cases) {
        OwnedField f(16, b.size, b.lambda);
        f.params.curvature = b.curvature;
        OwnedOutput out(f.in());
        try {
            rw::angularSpectrum(b.z, f.in(), out.view);
            ADD_FAILURE() << "accepted: " << b.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(b.message, e.what());
        }
    }
}

}  // namespace
