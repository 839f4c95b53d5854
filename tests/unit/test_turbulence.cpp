// Turbulence phase screens: the counter-based generator against its published answers,
// the structure function of ensembles of screens against Kolmogorov's 6.88 (r/r0)^(5/3)
// and against the von Karman form by quadrature of the spectrum, Noll's residuals after
// a Zernike fit, the field's product with the screen, seeds, threads and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "commands/elements/turbulence.hpp"
#include "commands/elements/turbulence_path.hpp"
#include "commands/readout/zernike_fit.hpp"
#include "counter_random.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "sin_cos.hpp"
#include "thread_count.hpp"

using rw::Complex;
using rw::TurbulenceSpectrum;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

constexpr double kPi = 3.141592653589793;
// As an outer scale this means no outer scale, which leaves the pure Kolmogorov spectrum.
const double kInf = INFINITY;

TEST(Philox, GivesThePublishedKnownAnswers) {
    // Random123's known-answer vectors for philox4x32-10.
    struct Case {
        rw::PhiloxWords counter;
        rw::PhiloxKey key;
        rw::PhiloxWords expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}},
        {{0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu},
         {0xffffffffu, 0xffffffffu},
         {0x408f276du, 0x41c83b0eu, 0xa20bc7c6u, 0x6d5451fdu}},
        {{0x243f6a88u, 0x85a308d3u, 0x13198a2eu, 0x03707344u},
         {0xa4093822u, 0x299f31d0u},
         {0xd16cfe09u, 0x94fdccebu, 0x5001e420u, 0x24126ea1u}},
    };
    for (const Case& c : cases) EXPECT_EQ(rw::philox4x32(c.counter, c.key), c.expected);
}

TEST(Philox, NormalPairsHaveUnitVarianceAndNoCorrelation) {
    const int count = 200000;
    double sum = 0, squares = 0, cross = 0, crossOfSquares = 0, otherSeed = 0;
    for (int k = 0; k < count; ++k) {
        const rw::NormalPair g = rw::normalPair(7, std::uint64_t(k), 0);
        // The same counter k under a neighbouring seed, so that otherSeed shows whether seeds 7
        // and 8 give uncorrelated streams.
        const rw::NormalPair h = rw::normalPair(8, std::uint64_t(k), 0);
        sum += g.first + g.second;
        squares += g.first * g.first + g.second * g.second;
        cross += g.first * g.second;
        crossOfSquares += g.first * g.first * g.second * g.second;
        otherSeed += g.first * h.first;
    }
    // Standard errors: 1/sqrt(2 count) for the mean, sqrt(2/(2 count)) for the variance.
    EXPECT_NEAR(sum / (2 * count), 0.0, 5 / std::sqrt(2.0 * count));
    // The bounds in this test are five standard errors wide, here 5 sqrt(1/200000) = 0.011. The
    // seeds are fixed, so the figures do not change from run to run.
    EXPECT_NEAR(squares / (2 * count), 1.0, 5 * std::sqrt(1.0 / count));
    EXPECT_NEAR(cross / count, 0.0, 5 / std::sqrt(double(count)));
    // Independent, not merely uncorrelated: E[g1^2 g2^2] = 1 (variance 8).
    EXPECT_NEAR(crossOfSquares / count, 1.0, 5 * std::sqrt(8.0 / count));
    // A product of two independent unit normals has variance 1, so the mean of `count` of them has
    // the standard error 1/sqrt(count).
    EXPECT_NEAR(otherSeed / count, 0.0, 5 / std::sqrt(double(count)));
}

TEST(SinCos, WithinAnUlpOfTheCLibrary) {
    // Angles of every size from 1e-3 to 2^21 (beyond 2^20 pi/2 it is the C library's).
    double worst = 0;
    for (int e = -10; e <= 21; ++e)
        for (int i = -2000; i <= 2000; ++i) {
            // The factor before scaling runs from 0.001 to 1.999, so neighbouring e overlap. At e
            // = 21 the angles reach 4.19e6, past 2^20 pi/2 = 1.65e6, which brings in both ways of
            // computing. Odd i gives negative angles; for negative odd i the remainder is -1,
            // which also counts as true.
            const double x = std::ldexp(1.0 + i / 2000.0 * 0.999, e) * (i % 2 ? -1 : 1);
            const rw::SinCos r = rw::sinCos(x);
            worst = std::max({worst, std::abs(r.sin - std::sin(x)), std::abs(r.cos - std::cos(x))});
        }
    // An absolute bound, just above 2^-52 = 2.22e-16. It does not hold small sines to a relative
    // accuracy.
    EXPECT_LE(worst, 2.3e-16);
    // No tolerance at zero: a zero phase has to give a factor of exactly 1.
    EXPECT_EQ(rw::sinCos(0.0).sin, 0.0);
    EXPECT_EQ(rw::sinCos(0.0).cos, 1.0);
    EXPECT_TRUE(std::isnan(rw::sinCos(NAN).sin));
}

TEST(Philox, NormalValuesFollowTheNormalDistributionIntoTheTail) {
    // Fractions below x against Phi(x) = erfc(-x/sqrt 2)/2, the tail beyond the
    // ziggurat's base (3.44) and beyond 4.5 included, and the fourth moment 3.
    const double xs[] = {-4.5, -3.5, -2.5, -1.5, -0.5, 0.0, 0.7, 1.9, 3.0, 3.6, 4.5};
    const int pairs = 2000000;
    std::vector<double> below(std::size(xs), 0.0);
    double fourth = 0;
    for (int k = 0; k < pairs; ++k) {
        const rw::NormalPair g = rw::normalPair(11, std::uint64_t(k), 3);
        for (double v : {g.first, g.second}) {
            fourth += v * v * v * v;
            // The comparison adds 1 or 0, so below[i] ends as the number of values under xs[i],
            // out of the 4 million drawn.
            for (std::size_t i = 0; i < std::size(xs); ++i) below[i] += v < xs[i];
        }
    }
    const double count = 2.0 * pairs;
    for (std::size_t i = 0; i < std::size(xs); ++i) {
        // erfc of the negated x gives the lower tail directly, without the cancellation that 1 -
        // erf would suffer at -4.5.
        const double p = 0.5 * std::erfc(-xs[i] / std::sqrt(2.0));
        // Five binomial standard errors: at x = 0, p = 0.5 and the bound is 5 sqrt(0.25 / 4e6) =
        // 0.00125. The 1e-7 is a small floor under it.
        EXPECT_NEAR(below[i] / count, p, 5 * std::sqrt(p * (1 - p) / count) + 1e-7) << "x = " << xs[i];
    }
    // The fourth power of a unit normal has variance 105 - 9 = 96, so the standard error is
    // sqrt(96 / 4e6) = 0.0049 and the bound about four of them.
    EXPECT_NEAR(fourth / count, 3.0, 0.02);
}

// The structure function of an ensemble of screens at lags along rows and columns (in
// samples), each pair of samples at the lag counted once per screen.
std::vector<double> ensembleStructure(const TurbulenceSpectrum& s, int n, double dx, int screens,
                                      const std::vector<int>& lags) {
    std::vector<double> d(lags.size(), 0.0);
    // The seeds are 0 to screens - 1, so the ensemble, and with it every figure taken from it, is
    // the same on each run.
    for (int seed = 0; seed < screens; ++seed) {
        const std::vector<double> phi = rw::turbulenceScreen(s, std::uint64_t(seed), n, dx);
        for (std::size_t l = 0; l < lags.size(); ++l) {
            const int lag = lags[l];
            double sum = 0;
            for (int c = 0; c < n; ++c)
                for (int r = 0; r + lag < n; ++r) {
                    // Samples are stored column by column. Here c is the fixed column and r moves
                    // down it; in the next line the two swap roles, so that one pair of loops
                    // covers both directions.
                    const double along = phi[std::size_t(c) * n + r + lag] - phi[std::size_t(c) * n + r];
                    const double across = phi[std::size_t(r + lag) * n + c] - phi[std::size_t(r) * n + c];
                    sum += along * along + across * across;
                }
            // Two directions, n lines in each and n - lag pairs on a line: with n = 128 and lag =
            // 32 that is 2 * 128 * 96 = 24576 differences. Dividing by screens as well makes d[l]
            // the ensemble mean when the loop ends.
            d[l] += sum / (2.0 * n * (n - lag)) / screens;
        }
    }
    return d;
}

// At r = r0 this is 6.88; at a quarter of r0, which is lag 2 in the Kolmogorov test, it is about
// 0.68.
double kolmogorov(double r, double r0) { return 6.88 * std::pow(r / r0, 5.0 / 3.0); }

// D(r) = 4 pi int_0^inf f Phi(f) (1 - J0(2 pi f r)) df, by Simpson's rule in log f.
double vonKarman(const TurbulenceSpectrum& s, double r) {
    // Both limits scale with 1/r, so the argument of J0 covers the same range at every lag.
    // Without an outer scale the spectrum goes as f^(-11/3) and the integrand in log f as f^(1/3),
    // so the part cut off below shrinks only as the cube root of the limit; hence a limit as low
    // as 1e-6/r.
    const double lo = std::log(1e-6 / r), hi = std::log(200.0 / r);
    // Must be even, as Simpson's rule takes the intervals in pairs.
    const int steps = 20000;
    const double h = (hi - lo) / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double f = std::exp(lo + i * h);
        // One factor f belongs to the integral itself, the other comes from df = f d(log f).
        const double g = 4 * kPi * f * f * rw::turbulencePhaseSpectrum(s, f, 0) * (1 - std::cyl_bessel_j(0.0, 2 * kPi * f * r));
        // Simpson's weights 1, 4, 2, ..., 2, 4, 1.
        sum += g * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
}

TEST(TurbulenceScreen, KolmogorovStructureFunctionFromTwoSamplesToAQuarterOfTheGrid) {
    const int n = 128;
    const double dx = 0.01;
    // r0 is 8 samples and the grid 16 r0 wide, so the lags run from a quarter of r0 to four times
    // r0.
    const TurbulenceSpectrum s{0.08, kInf, 0};
    const std::vector<int> lags{2, 4, 8, 16, 32};
    const std::vector<double> d = ensembleStructure(s, n, dx, 200, lags);
    std::vector<double> lagsAsDoubles(lags.begin(), lags.end());
    // Computed from the variances rather than from drawn screens, so it carries no statistical
    // scatter and can be held to a far tighter bound than d.
    const std::vector<double> expected = rw::turbulenceScreenStructure(s, n, dx, lagsAsDoubles);
    for (std::size_t l = 0; l < lags.size(); ++l) {
        const double theory = kolmogorov(lags[l] * dx, s.r0);
        // Wide enough for the scatter that remains after averaging 200 screens.
        EXPECT_NEAR(d[l] / theory, 1.0, 0.10) << "lag " << lags[l];
        // The variances the screen is drawn with give D within 2% of theory.
        EXPECT_NEAR(expected[l] / theory, 1.0, 0.02) << "lag " << lags[l];
    }
}

TEST(TurbulenceScreen, VonKarmanStructureFunctionAgainstQuadratureOfTheSpectrum) {
    const int n = 128;
    const double dx = 0.01;
    // Outer scales of a quarter of the grid and of ten grids; with an inner scale of
    // three samples, which also takes away the aliased power.
    const TurbulenceSpectrum spectra[] = {{0.05, 0.32, 0}, {0.05, 12.8, 0}, {0.05, 2.0, 0.03}};
    const std::vector<int> lags{2, 4, 8, 16, 32};
    std::vector<double> lagsAsDoubles(lags.begin(), lags.end());
    for (const TurbulenceSpectrum& s : spectra) {
        // 100 screens for each spectrum, against 200 in the Kolmogorov test, with the same 10%
        // bound.
        const std::vector<double> d = ensembleStructure(s, n, dx, 100, lags);
        const std::vector<double> expected = rw::turbulenceScreenStructure(s, n, dx, lagsAsDoubles);
        for (std::size_t l = 0; l < lags.size(); ++l) {
            // The power law fails once a scale is finite, so the quadrature stands in as theory
            // for all three spectra. The last check of the test ties it back to the closed form.
            const double theory = vonKarman(s, lags[l] * dx);
            EXPECT_NEAR(d[l] / theory, 1.0, 0.10) << "L0 " << s.outerScale << " l0 " << s.innerScale << " lag " << lags[l];
            // (the deterministic figures are 0.97-0.98 at a quarter of the grid here)
            EXPECT_NEAR(expected[l] / theory, 1.0, 0.03) << "L0 " << s.outerScale << " l0 " << s.innerScale << " lag " << lags[l];
        }
    }
    // The quadrature itself meets Kolmogorov's closed form without scales.
    EXPECT_NEAR(vonKarman({0.05, kInf, 0}, 0.1) / kolmogorov(0.1, 0.05), 1.0, 0.01);
}

TEST(TurbulenceScreen, NollResidualsAfterZernikeFits) {
    // A disc of diameter 64 samples and D/r0 = 8 on a 128 grid: the residual phase
    // variance after the first J terms, Noll (1976) Delta_J (D/r0)^(5/3).
    const int n = 128, screens = 400, terms = 11;
    const double dx = 1.0, radius = 32.0, r0 = 8.0;
    const TurbulenceSpectrum s{r0, kInf, 0};
    // (64 / 8)^(5/3) = 32, so Noll's 1.0299 for J = 1 stands for a variance of about 33 square
    // radians.
    const double scale = std::pow(2 * radius / r0, 5.0 / 3.0);
    std::vector<double> meanSquare(terms + 1, 0.0);  // [0]: variance over the disc
    for (int seed = 0; seed < screens; ++seed) {
        const std::vector<double> phi = rw::turbulenceScreen(s, std::uint64_t(seed), n, dx);
        OwnedField f(n, n * dx);
        double sum = 0, squares = 0;
        int inside = 0;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                // Columns give x and rows y, with the origin at element (n/2, n/2).
                const double x = (c - n / 2) * dx, y = (r - n / 2) * dx;
                const double p = phi[std::size_t(c) * n + r];
                // zernikeFit takes a field, so the screen goes in as the phase of unit samples.
                // That keeps it only modulo 2 pi: the fit has to recover the whole turns itself,
                // or its coefficients would not match the variance summed from the unwrapped p.
                f.at(r, c) = std::polar(1.0, p);
                if (x * x + y * y <= radius * radius) {
                    sum += p;
                    squares += p * p;
                    ++inside;
                }
            }
        // The variance about each screen's own mean over the disc, averaged over the screens.
        // Taking out the mean removes piston, which is the J = 1 residual.
        meanSquare[0] += (squares / inside - (sum / inside) * (sum / inside)) / screens;
        const std::vector<double> c = rw::zernikeFit(f.in(), terms, radius);
        // c[j - 1] holds the coefficient of term j. With Zernike terms of unit variance over the
        // disc, its square is the variance that term accounts for. Term 1, piston, is left out
        // because the mean is already gone.
        for (int j = 2; j <= terms; ++j) meanSquare[j] += c[j - 1] * c[j - 1] / screens;
    }
    const struct {
        int j;
        double delta;
    } noll[] = {{1, 1.0299}, {2, 0.582}, {3, 0.134}, {6, 0.0648}, {10, 0.0401}, {11, 0.0377}};
    for (const auto& row : noll) {
        double residual = meanSquare[0];
        // J = 1 subtracts nothing. J = 3 subtracts the two tilts and should leave 0.134 * 32 = 4.3
        // of the 33 square radians.
        for (int j = 2; j <= row.j; ++j) residual -= meanSquare[j];
        // The bound is relative to what remains: at J = 11 that is 1.2 square radians, so an error
        // of 0.12 in a difference of much larger numbers already fails.
        EXPECT_NEAR(residual / (row.delta * scale), 1.0, 0.10) << "J = " << row.j;
    }
}

TEST(Turbulence, MultipliesTheFieldByTheScreenAndKeepsItsParameters) {
    const int n = 64;
    OwnedField f(n, 0.32);
    for (int k = 0; k < n * n; ++k) f.samples[k] = Complex(std::cos(0.1 * k), 0.3 + std::sin(0.07 * k));
    f.params.fftCount = 0.0;
    const TurbulenceSpectrum s{0.02, 1.0, 0.001};
    OwnedOutput out(f.in());
    rw::turbulence(f.in(), s, 42, out.view);
    // The spacing is worked out here as size / n = 0.005, so the comparison also covers how
    // turbulence() gets its spacing from the field's parameters.
    const std::vector<double> phi = rw::turbulenceScreen(s, 42, n, 0.32 / n);
    for (int k = 0; k < n * n; ++k) {
        // Field and screen are indexed by the same k, so a transposed screen would show up here.
        const Complex expected = f.samples[k] * std::polar(1.0, phi[k]);
        ASSERT_NEAR(std::abs(out.samples[k] - expected), 0.0, 1e-12) << k;
    }
    // A real field gives what the same field held as complex gives, bit for bit.
    OwnedField complexOnes(n, 0.32);
    const rw::test::OwnedRealField realOnes(complexOnes);
    OwnedOutput a(complexOnes.in()), b(complexOnes.in());
    rw::turbulence(complexOnes.in(), s, 42, a.view);
    rw::turbulence(realOnes.in(), s, 42, b.view);
    EXPECT_EQ(a.samples, b.samples);
}

TEST(Turbulence, SeedsChooseScreensAndDistinctSeedsAreIndependent) {
    const int n = 128;
    // An outer scale of 5 samples: a screen of many independent patches.
    const TurbulenceSpectrum s{0.05, 0.05, 0};
    const std::vector<double> a = rw::turbulenceScreen(s, 5, n, 0.01);
    // Exact equality: a seed fixes the screen down to the last bit.
    EXPECT_EQ(a, rw::turbulenceScreen(s, 5, n, 0.01));
    // Correlation of the screens of seeds 5 and 6 over all samples, less their means.
    const std::vector<double> b = rw::turbulenceScreen(s, 6, n, 0.01);
    double ma = 0, mb = 0;
    // The means must be complete before the sums below, which take deviations from them.
    for (std::size_t k = 0; k < a.size(); ++k) ma += a[k] / a.size(), mb += b[k] / b.size();
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ab += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }
    // Counting patches one outer scale wide gives about (128 / 5)^2 = 655 independent ones, so
    // chance correlation is near 1/sqrt(655) = 0.04. The bound is five times that.
    EXPECT_LT(std::abs(ab / std::sqrt(aa * bb)), 0.2);
    EXPECT_NE(a, b);
    // The largest seed works and differs from 0.
    EXPECT_NE(rw::turbulenceScreen(s, rw::turbulenceSeed(9007199254740992.0), n, 0.01),
              rw::turbulenceScreen(s, 0, n, 0.01));
}

TEST(Turbulence, IdenticalAtEveryThreadCount) {
    const int n = 512;
    OwnedField f(n, 0.5);
    // No outer scale here, whereas the turbulence case in the table of threaded routines has a
    // finite one.
    const TurbulenceSpectrum s{0.01, kInf, 0};
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        // The output is allocated inside the lambda, so every thread count writes to a new buffer.
        OwnedOutput out(f.in());
        rw::turbulence(f.in(), s, 3, out.view);
        return out.samples;
    });
}

TEST(Turbulence, RefusesWhatIsNoSpectrumSeedOrSpatialField) {
    const struct {
        TurbulenceSpectrum s;
        const char* message;
    } spectra[] = {
        {{0, kInf, 0}, "r0 must be a positive, finite Fried parameter."},
        {{-1, kInf, 0}, "r0 must be a positive, finite Fried parameter."},
        {{NAN, kInf, 0}, "r0 must be a positive, finite Fried parameter."},
        {{kInf, kInf, 0}, "r0 must be a positive, finite Fried parameter."},
        {{0.1, 0, 0}, "L0 must be positive (Inf for no outer scale)."},
        {{0.1, -kInf, 0}, "L0 must be positive (Inf for no outer scale)."},
        {{0.1, NAN, 0}, "L0 must be positive (Inf for no outer scale)."},
        {{0.1, kInf, -1e-3}, "l0 must be zero or positive and finite (0 for no inner scale)."},
        {{0.1, kInf, kInf}, "l0 must be zero or positive and finite (0 for no inner scale)."},
        {{0.1, 1, 1}, "l0 must be smaller than L0."},
        {{0.1, 1, 2}, "l0 must be smaller than L0."},
    };
    // Each row must throw rw::Error with exactly its message. ADD_FAILURE records a row that was
    // accepted and lets the loop go on to the others.
    for (const auto& c : spectra) {
        try {
            rw::checkTurbulenceSpectrum(c.s);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The edges that must stay allowed: an infinite outer scale with no inner scale, and a finite
    // pair with the inner scale below the outer.
    EXPECT_NO_THROW(rw::checkTurbulenceSpectrum({0.1, kInf, 0}));
    EXPECT_NO_THROW(rw::checkTurbulenceSpectrum({0.1, 1, 0.5}));

    // The last value is 2^53 + 2, the next double after 2^53. NAN is a float, and the cast gives
    // the list the single type it needs.
    for (double seed : {-1.0, 1.5, double(NAN), kInf, 9007199254740994.0}) {
        try {
            rw::turbulenceSeed(seed);
            ADD_FAILURE() << "accepted seed " << seed;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), "seed must be a whole number from 0 to 2^53.");
        }
    }
    EXPECT_EQ(rw::turbulenceSeed(0.0), 0u);
    // 2^53 itself is allowed. Above it doubles skip whole numbers, so different seeds could no
    // longer be told apart.
    EXPECT_EQ(rw::turbulenceSeed(9007199254740992.0), 9007199254740992u);

    const struct {
        double curvature, fftCount, size;
        const char* message;
    } fields[] = {
        {0.5, 0, 0.01, "No spherical coordinates allowed. Use RWConvert first"},
        {0, 1, 0.01, "Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT first."},
        {0, -2.7, 0.01, "Field is in the spectral domain (fft_count -2); return it to the spatial domain with RWFieldFFT first."},
        {0, 0, 0, "The field's grid size must be positive and finite."},
        {0, 0, -0.01, "The field's grid size must be positive and finite."},
        {0, 0, kInf, "The field's grid size must be positive and finite."},
    };
    // Each row spoils one parameter and leaves the others valid, so the message shows which check
    // refused it. The row with -2.7 expects -2 in the text, the count being cut towards zero.
    for (const auto& c : fields) {
        OwnedField f(16, c.size);
        f.params.curvature = c.curvature;
        f.params.fftCount = c.fftCount;
        OwnedOutput out(f.in());
        try {
            rw::turbulence(f.in(), {0.1, kInf, 0}, 1, out.view);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // fft_count of 0.6 is 0 when truncated: a spatial field.
    OwnedField f(16, 0.01);
    f.params.fftCount = 0.6;
    OwnedOutput out(f.in());
    EXPECT_NO_THROW(rw::turbulence(f.in(), {0.1, kInf, 0}, 1, out.view));
}

}  // namespace

namespace {

TEST(TurbulencePath, ConstantCn2MeetsTheClosedForms) {
    const double lambda = 1.55e-6, L = 3000, cn2 = 2e-15, k = 2 * kPi / lambda;
    // An empty z makes the single Cn2 value a constant along the whole path.
    const rw::TurbulencePathPlan p = rw::turbulencePath(L, {}, {cn2}, 7, lambda);
    const double r0 = std::pow(0.423 * k * k * cn2 * L, -3.0 / 5.0);
    EXPECT_NEAR(p.r0Plane / r0, 1.0, 1e-12);
    // The spherical wave weights Cn2 by a 5/3 power of the relative distance, whose mean over the
    // path is 3/8; r0 grows by (3/8)^(-3/5) = 1.80.
    EXPECT_NEAR(p.r0Spherical / (r0 * std::pow(3.0 / 8.0, -3.0 / 5.0)), 1.0, 1e-9);
    // 2.25 / (11/6) and 2.25 B(11/6, 11/6): Andrews and Phillips' 1.23 and 0.496.
    const double scale = cn2 * std::pow(k, 7.0 / 6.0) * std::pow(L, 11.0 / 6.0);
    // The integral of (L - z)^(5/6) over the path is 6/11 L^(11/6), and 2.25 * 6/11 = 1.227.
    EXPECT_NEAR(p.rytovPlane / (2.25 * 6.0 / 11.0 * scale), 1.0, 1e-7);
    // B(a, a) = Gamma(a)^2 / Gamma(2a), taken through logarithms with a = 11/6.
    const double beta = 2.25 * std::exp(2 * std::lgamma(11.0 / 6.0) - std::lgamma(11.0 / 3.0));
    EXPECT_NEAR(p.rytovSpherical / (beta * scale), 1.0, 1e-6);
    EXPECT_NEAR(beta, 0.496, 5e-4);
    // Screens at the slabs' centres, r0^(-5/3) adding up to the path's.
    ASSERT_EQ(p.screenZ.size(), 7u);
    ASSERT_EQ(p.distance.size(), 8u);
    double sum = 0, travelled = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(p.screenZ[i], (i + 0.5) * L / 7, 1e-9);
        sum += std::pow(p.screenR0[i], -5.0 / 3.0);
        travelled += p.distance[i];
        // distance[i] is the leg that ends at screen i, so the running sum must land on each
        // screen. With seven slabs the first and last legs are L/14 and the six between them L/7.
        EXPECT_NEAR(travelled, p.screenZ[i], 1e-9);
    }
    EXPECT_NEAR(travelled + p.distance.back(), L, 1e-9);
    // r0^(-5/3) is proportional to the integral of Cn2, so it adds over the slabs where r0 itself
    // does not.
    EXPECT_NEAR(sum / std::pow(r0, -5.0 / 3.0), 1.0, 1e-12);
}

TEST(TurbulencePath, ProfilesAreLinearBetweenSamplesAndConstantBeyond) {
    const double lambda = 1e-6, L = 1000, k = 2 * kPi / lambda;
    // Samples of a constant give the constant's path.
    const rw::TurbulencePathPlan flat = rw::turbulencePath(L, {-5, 400, 2000}, {1e-15, 1e-15, 1e-15}, 4, lambda);
    const rw::TurbulencePathPlan constant = rw::turbulencePath(L, {}, {1e-15}, 4, lambda);
    EXPECT_NEAR(flat.r0Plane / constant.r0Plane, 1.0, 1e-12);
    EXPECT_NEAR(flat.rytovPlane / constant.rytovPlane, 1.0, 1e-7);  // (L - z)^(5/6) by quadrature
    // Cn2 falling linearly from 3e-15 at z = 0 to 1e-15 at z = 500, then constant:
    // int Cn2 = 1e-12 + 0.5e-12; the first slab (0 .. 250) 0.625e-12.
    const rw::TurbulencePathPlan ramp = rw::turbulencePath(L, {0, 500}, {3e-15, 1e-15}, 4, lambda);
    EXPECT_NEAR(ramp.r0Plane / std::pow(0.423 * k * k * 1.5e-12, -0.6), 1.0, 1e-12);
    EXPECT_NEAR(ramp.screenR0[0] / std::pow(0.423 * k * k * 0.625e-12, -0.6), 1.0, 1e-12);
    // The last slab, 750 to 1000, lies wholly beyond the last sample, where Cn2 stays at 1e-15:
    // 250 * 1e-15 = 0.25e-12.
    EXPECT_NEAR(ramp.screenR0[3] / std::pow(0.423 * k * k * 0.25e-12, -0.6), 1.0, 1e-12);
    // Rytov of the ramp by a plain midpoint sum of the same integral.
    double sum = 0;
    const int steps = 200000;
    for (int i = 0; i < steps; ++i) {
        const double z = (i + 0.5) * L / steps;
        // The same ramp written out by hand: 2e-15 at z = 250, and 1e-15 from 500 onwards.
        const double c = z < 500 ? 3e-15 - 2e-15 * z / 500 : 1e-15;
        sum += c * std::pow(L - z, 5.0 / 6.0) * L / steps;
    }
    EXPECT_NEAR(ramp.rytovPlane / (2.25 * std::pow(k, 7.0 / 6.0) * sum), 1.0, 1e-5);
    // A slab without turbulence has an infinite r0.
    const rw::TurbulencePathPlan half = rw::turbulencePath(L, {0, 499, 501}, {1e-15, 1e-15, 0}, 2, lambda);
    EXPECT_TRUE(std::isinf(rw::turbulencePath(L, {}, {0.0}, 2, lambda).screenR0[1]));
    // The slab begins at 500, where the ramp is still at 0.5e-15. The triangle left up to 501 has
    // an area of 2.5e-16, small but enough for a finite r0.
    EXPECT_TRUE(std::isfinite(half.screenR0[1]));  // the ramp from 499 to 501 lies in it
}

TEST(TurbulencePath, Refusals) {
    const struct {
        // screens is a double so that a fraction such as 2.5 can be passed in and refused.
        double length, screens, lambda;
        std::vector<double> z, c;
        const char* message;
    } cases[] = {
        {0, 1, 1e-6, {}, {1e-15}, "L must be a positive, finite path length."},
        {kInf, 1, 1e-6, {}, {1e-15}, "L must be a positive, finite path length."},
        {100, 0, 1e-6, {}, {1e-15}, "The number of screens must be a whole number from 1 to 10000."},
        {100, 2.5, 1e-6, {}, {1e-15}, "The number of screens must be a whole number from 1 to 10000."},
        {100, 10001, 1e-6, {}, {1e-15}, "The number of screens must be a whole number from 1 to 10000."},
        {100, 1, 0, {}, {1e-15}, "The field's wavelength must be positive and finite."},
        {100, 1, 1e-6, {}, {-1e-15}, "Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns."},
        {100, 1, 1e-6, {}, {double(NAN)}, "Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns."},
        {100, 1, 1e-6, {0, 0}, {1e-15, 1e-15}, "The z of a Cn2 profile must be finite and increasing."},
        {100, 1, 1e-6, {10, 0}, {1e-15, 1e-15}, "The z of a Cn2 profile must be finite and increasing."},
        {100, 1, 1e-6, {0, kInf}, {1e-15, 1e-15}, "The z of a Cn2 profile must be finite and increasing."},
        {100, 1, 1e-6, {0, 10}, {1e-15, -1}, "The Cn2 of a profile must be finite and >= 0."},
    };
    for (const auto& c : cases) {
        try {
            // The order differs from the struct's: the profile comes straight after the length,
            // ahead of the screen count and the wavelength.
            rw::turbulencePath(c.length, c.z, c.c, c.screens, c.lambda);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
