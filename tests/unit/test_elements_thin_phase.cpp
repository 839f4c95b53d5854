// Lens phase, lens, tilt and axicon against their closed forms, and the refusal of
// fields in spherical coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/elements/thin_phase.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "lens_phase.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

// A field with varying moduli and phases.
OwnedField textured(int n, double size, double lambda) {
    OwnedField f(n, size, lambda);
    // The moduli cycle through 1.0 to 1.4 and are never zero, so dividing by a sample is allowed.
    // The phase steps differ between rows (0.3) and columns (-0.7), which exposes a transposed
    // result.
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) f.at(r, c) = std::polar(1.0 + 0.1 * ((r * 7 + c * 3) % 5), 0.3 * r - 0.7 * c);
    return f;
}

// Index n / 2 maps to 0. With n = 16 and size 0.016, index 10 is at 2 mm and index 5 at -3 mm.
double coordinate(int i, int n, double size) { return (i - n / 2) * (size / n); }

// |got - in * exp(i phi)| for every sample, phi(x, y) a closed form.
template <class Phase>
double worstDeviation(const OwnedField& f, const OwnedOutput& out, Phase phi) {
    // The complex difference catches errors of modulus and phase alike. Returning the worst value,
    // rather than asserting here, lets callers also demand that a wrong constant deviates enough.
    double worst = 0;
    for (int c = 0; c < f.n(); ++c)
        for (int r = 0; r < f.n(); ++r) {
            // x follows the column and y the row, as in the elements under test.
            const double x = coordinate(c, f.n(), f.params.size), y = coordinate(r, f.n(), f.params.size);
            const Complex expected = f.in().at(r, c) * std::polar(1.0, phi(x, y));
            worst = std::max(worst, std::abs(out.at(r, c) - expected));
        }
    return worst;
}

// The parameter is a plain function pointer, so only lambdas without captures fit; each caller
// therefore builds its output inside the lambda. An empty result means that nothing was thrown,
// and exceptions other than rw::Error pass through to the test framework.
std::string errorOf(void (*fn)(const OwnedField&), const OwnedField& f) {
    try {
        fn(f);
    } catch (const rw::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(LensPhase, MatchesTheThinLensFormula) {
    // Phases up to about 3000 rad: the deviation of 6.2831852 from 2 pi shows there.
    const int n = 32;
    const double size = 0.032, lambda = 0.5e-6;
    const OwnedField f = textured(n, size, lambda);
    for (double focal : {2.0, -0.7}) {
        const double xs = 0.0025, ys = -0.004;
        OwnedOutput out(f.in());
        rw::applyLensPhase(f.samples.data(), out.samples.data(), n, size, lambda, focal, xs, ys);
        // The outer lambda fixes the wave number and returns the phase function. The inner one
        // captures by value because k is gone once the outer call returns.
        const auto lensPhase = [&](double k) {
            return [=](double x, double y) {
                return -k * ((x - xs) * (x - xs) + (y - ys) * (y - ys)) / (2 * focal);
            };
        };
        EXPECT_LT(worstDeviation(f, out, lensPhase(6.2831852 / lambda)), 1e-10) << focal;
        // The two constants differ by about 1.7e-8 relative, which is 5e-5 rad on a phase of 3000
        // rad. This lower bound proves that the check above can tell them apart.
        EXPECT_GT(worstDeviation(f, out, lensPhase(2 * M_PI / lambda)), 1e-6) << focal;
    }
}

TEST(LensPhase, InPlaceEqualsOutOfPlace) {
    const OwnedField f = textured(16, 0.01, 1e-6);
    OwnedOutput out(f.in());
    rw::applyLensPhase(f.samples.data(), out.samples.data(), 16, 0.01, 1e-6, 0.5, 0.001, 0.002);
    // The in-place overload overwrites its argument, so it works on a copy and f stays available
    // as the source.
    OwnedField g = f;
    rw::applyLensPhase(g.samples.data(), 16, 0.01, 1e-6, 0.5, 0.001, 0.002);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(g.samples[k], out.samples[k]);
}

TEST(Lens, KeepsIntensityAndItsCentreSampleAndAddsUpAsThinLenses) {
    const int n = 16;
    const double size = 0.016;  // 1 mm per sample
    const OwnedField f = textured(n, size, 1e-6);
    OwnedOutput one(f.in());
    rw::lens(f.in(), 0.3, 0.002, -0.003, one.view);  // centre at column 10, row 5
    // The lens phase is zero at its own centre, and multiplying by exp(0) = 1 must not change the
    // sample.
    EXPECT_EQ(one.at(5, 10), f.in().at(5, 10));
    for (int k = 0; k < n * n; ++k) EXPECT_NEAR(std::abs(one.samples[k]), std::abs(f.samples[k]), 1e-14);
    // 1/f = 1/f1 + 1/f2.
    OwnedOutput first(f.in()), second(f.in()), combined(f.in());
    rw::lens(f.in(), 0.5, 0.001, 0.002, first.view);
    // This view only points into the samples of first, which must outlive it. It reuses the
    // parameters of f, since the lens changes samples and not coordinates.
    const rw::FieldIn middle{first.samples.data(), n, f.params};
    rw::lens(middle, -0.8, 0.001, 0.002, second.view);
    // 1 / (2 - 1.25) = 1.333 m. The powers add this simply only because all three lenses share one
    // centre; different centres would add a tilt.
    rw::lens(f.in(), 1 / (1 / 0.5 + 1 / -0.8), 0.001, 0.002, combined.view);
    for (int k = 0; k < n * n; ++k) EXPECT_NEAR(std::abs(second.samples[k] - combined.samples[k]), 0.0, 1e-12);
}

TEST(Lens, ZeroFocalLengthGivesNaN) {
    const OwnedField f = textured(8, 0.008, 1e-6);
    OwnedOutput out(f.in());
    rw::lens(f.in(), 0, 0, 0, out.view);
    // By the closed form the phase is infinite off the centre and 0 / 0 at it, so the centre
    // sample must be NaN as well.
    for (const Complex& v : out.samples) EXPECT_TRUE(std::isnan(v.real()) || std::isnan(v.imag()));
}

TEST(ThinPhase, LensAndAxiconRefuseSphericalCoordinatesTiltAcceptsThem) {
    OwnedField f = textured(8, 0.008, 1e-6);
    // A non-zero curvature is what marks the field as being in spherical coordinates.
    f.params.curvature = -0.5;
    const auto lensCall = [](const OwnedField& g) {
        OwnedOutput out(g.in());
        rw::lens(g.in(), 1, 0, 0, out.view);
    };
    const auto axiconCall = [](const OwnedField& g) {
        OwnedOutput out(g.in());
        rw::axicon(g.in(), 3.1, 1.5, 0, 0, out.view);
    };
    const auto tiltCall = [](const OwnedField& g) {
        OwnedOutput out(g.in());
        rw::tilt(g.in(), 1e-4, 0, out.view);
    };
    EXPECT_EQ(errorOf(lensCall, f), "No spherical coordinates allowed. Use RWConvert first");
    EXPECT_EQ(errorOf(axiconCall, f), "No spherical coordinates allowed. Use RWConvert first");
    EXPECT_EQ(errorOf(tiltCall, f), "");
    // The same calls succeed once the curvature is zero, so the refusals above came from it and
    // not from the other arguments.
    f.params.curvature = 0;
    EXPECT_EQ(errorOf(lensCall, f), "");
    EXPECT_EQ(errorOf(axiconCall, f), "");
}

TEST(Tilt, LinearPhaseAlongTheRightAxes) {
    const int n = 16;
    const double size = 0.01, lambda = 1e-6;
    const OwnedField f = textured(n, size, lambda);
    // tx = lambda / size: -6.283185308 / N per column, nothing along a column; ty alike
    // along the rows.
    struct Case { double tx, ty; int dCol, dRow; };
    for (const Case& c : {Case{lambda / size, 0, 1, 0}, Case{0, lambda / size, 0, 1}}) {
        OwnedOutput out(f.in());
        rw::tilt(f.in(), c.tx, c.ty, out.view);
        EXPECT_EQ(out.at(n / 2, n / 2), f.in().at(n / 2, n / 2));
        for (int col = 0; col < n; ++col)
            for (int row = 0; row < n; ++row) {
                const double added = std::arg(out.at(row, col) / f.in().at(row, col));
                // Signed distance from the centre in samples, along the one axis that this case
                // tilts.
                const int steps = c.dCol * (col - n / 2) + c.dRow * (row - n / 2);
                // Eight samples from the centre the added phase is pi in size, where std::arg may
                // return either sign. Taking the remainder by 2 pi makes both count as equal.
                EXPECT_NEAR(std::remainder(added + steps * 6.283185308 / n, 2 * M_PI), 0.0, 1e-12)
                    << row << "," << col;
            }
    }
    // A steep tilt, phases near 1e4 rad, pins the constant 6.283185308.
    OwnedOutput steep(f.in());
    rw::tilt(f.in(), 0.3, -0.2, steep.view);
    const auto tiltPhase = [](double k) {
        return [=](double x, double y) { return -k * (x * 0.3 + y * -0.2); };
    };
    EXPECT_LT(worstDeviation(f, steep, tiltPhase(6.283185308 / lambda)), 1e-9);
    // 6.283185308 exceeds 2 pi by only 1.3e-10 relative. At the corner, about 1.6e4 rad, that
    // makes 2e-6 rad, just enough to clear this bound; a gentler tilt would not show it.
    EXPECT_GT(worstDeviation(f, steep, tiltPhase(2 * M_PI / lambda)), 1e-6);
    OwnedOutput none(f.in());
    rw::tilt(f.in(), 0, 0, none.view);
    for (int k = 0; k < n * n; ++k) EXPECT_EQ(none.samples[k], f.samples[k]);
}

TEST(Axicon, ConicalPhaseAboutItsCentre) {
    const int n = 32;
    const double size = 0.02, lambda = 0.6e-6;
    const OwnedField f = textured(n, size, lambda);
    const double phi = 3.0, n1 = 1.45, xs = -0.003125, ys = 0.0025;  // centre on column 11, row 20
    OwnedOutput out(f.in());
    rw::axicon(f.in(), phi, n1, xs, ys, out.view);
    // The whole sum stands inside the arcsine: 1.45 * cos(1.5) + 1.5 - 1.5707963 = 0.1026 - 0.0708
    // = 0.0318, so theta is about 0.0318 rad.
    const double theta = std::asin(n1 * std::cos(phi / 2) + phi / 2 - 1.5707963);
    const double k = 6.2831852 / lambda;
    // The phase grows linearly with the distance from the centre, a cone, where the lens phase
    // grows with its square.
    EXPECT_LT(worstDeviation(f, out, [&](double x, double y) {
                  return -k * theta * std::hypot(x - xs, y - ys);
              }), 1e-10);
    EXPECT_EQ(out.at(20, 11), f.in().at(20, 11));
    // A nearly flat axicon deflects by about (n1 - 1) eps.
    const double eps = 1e-3;
    // This checks the formula by itself, without calling the element. With phi = pi - 2 eps the
    // cosine is about eps and the rest about -eps, leaving 0.45 * 0.001. The tolerance covers the
    // shortened pi / 2 and the higher-order terms.
    EXPECT_NEAR(std::asin(n1 * std::cos((M_PI - 2 * eps) / 2) + (M_PI - 2 * eps) / 2 - 1.5707963),
                (n1 - 1) * eps, 1e-6);
    // An arcsine out of range makes every sample NaN.
    OwnedOutput bad(f.in());
    // 3 * cos(0.25) + 0.25 - 1.5708 is about 1.59, beyond the arcsine's range. The NaN angle
    // spoils the centre too, because NaN times a zero distance is still NaN.
    rw::axicon(f.in(), 0.5, 3, 0, 0, bad.view);
    for (const Complex& v : bad.samples) EXPECT_TRUE(std::isnan(v.real()));
}
