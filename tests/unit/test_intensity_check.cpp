// The intensity judgement's pieces against plain references: the brightest region
// against a sort, the periodic grid's result (the wide grid's folded) against RWForvard
// on the field's own grid, the arriving light against RWForvard after RWPad, the
// integrating propagators' transfer functions against RWFresnel's and RWForward's own
// routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

#include "commands/advice/intensity_check.hpp"
#include "commands/grid/pad.hpp"
#include "commands/propagation/convolution_step.hpp"
#include "commands/propagation/direct_integration.hpp"
#include "commands/propagation/forvard.hpp"
#include "field_fixture.hpp"
#include "fft.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

TEST(IntensityCheck, BrightestRegionHoldsTheShareLikeASort) {
    std::mt19937 random(4);
    std::exponential_distribution<double> spread(1.0);
    for (double share : {0.5, 0.9, 0.99}) {
        for (std::size_t size : {std::size_t(4000), std::size_t(40000)}) {  // one block, and several
            std::vector<double> v(size);
            for (double& x : v) x = std::exp(-8 * spread(random));
            const std::vector<char> region = rw::brightestRegion(v, share);
            std::vector<double> sorted = v;
            std::sort(sorted.begin(), sorted.end(), std::greater<double>());
            const double total = std::accumulate(v.begin(), v.end(), 0.0);
            double held = 0, inRegion = 0;
            std::size_t needed = 0;
            while (held < share * total) held += sorted[needed++];
            std::size_t count = 0;
            for (std::size_t k = 0; k < v.size(); ++k)
                if (region[k]) {
                    ++count;
                    inRegion += v[k];
                }
            EXPECT_GE(inRegion, share * total) << share;
            // Beyond the smallest such set only samples within a sixteenth of its dimmest one.
            EXPECT_GE(count, needed);
            // And every sample of that set is in it.
            for (std::size_t k = 0; k < v.size(); ++k) {
                if (region[k]) {
                    EXPECT_GE(v[k], sorted[needed - 1] * (15.0 / 16) * (1 - 1e-12));
                }
                if (v[k] >= sorted[needed - 1]) {
                    EXPECT_TRUE(region[k]) << k;
                }
            }
        }
    }
}

// The intensity relative L2 difference over the brightest 99% of `truth`.
double intensityError(const std::vector<Complex>& truth, const std::vector<Complex>& test) {
    std::vector<double> t(truth.size()), s(truth.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = std::norm(truth[k]);
        s[k] = std::norm(test[k]);
    }
    const std::vector<char> region = rw::brightestRegion(t, 0.99);
    double d = 0, q = 0;
    for (std::size_t k = 0; k < t.size(); ++k)
        if (region[k]) {
            d += (s[k] - t[k]) * (s[k] - t[k]);
            q += t[k] * t[k];
        }
    return std::sqrt(d / q);
}

TEST(IntensityCheck, WrapErrorIsRWForvardAgainstRWForvardOnAGridTwiceAsWide) {
    const int n = 64;
    const double size = 0.01, lambda = 1e-6;
    for (double z : {0.2, 2.0, 6.0}) {
        OwnedField f(n, size, lambda, 0.0);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const double x = rw::sampleCoordinate(c, n, size) - 0.001, y = rw::sampleCoordinate(r, n, size);
                f.at(r, c) = std::exp(-(x * x + y * y) / (4e-4 * 4e-4));
            }
        OwnedOutput periodic(f.in());
        rw::forvard(z, f.in(), periodic.view);
        rw::GridParams wideParams = f.params;
        wideParams.size = rw::paddedSize(size, n, 2 * n);
        OwnedOutput padded(2 * n, wideParams);
        rw::padField(f.in(), padded.view);
        const rw::FieldIn paddedIn{padded.samples.data(), 2 * n, wideParams};
        OwnedOutput wide(2 * n, wideParams);
        rw::forvard(z, paddedIn, wide.view);
        OwnedOutput arriving(n);
        rw::padField(rw::FieldIn{wide.samples.data(), 2 * n, wideParams}, arriving.view);
        double inside = 0, total = 0;
        for (const Complex& v : wide.samples) total += std::norm(v);
        for (const Complex& v : arriving.samples) inside += std::norm(v);

        std::vector<Complex> spectrum = f.samples;
        rw::fft::transform2d(spectrum.data(), n, -1, 1.0);
        const rw::PropagatorFactors factors = rw::integratingFactors(n, size, lambda, z);
        std::vector<Complex> scratch = f.samples;
        const rw::IntensityCheck check =
            rw::checkIntensity(scratch.data(), spectrum.data(), n, size, lambda, z, factors, 0.99);
        const double expected = intensityError(arriving.samples, periodic.samples);
        EXPECT_NEAR(check.forvardError, expected, 1e-9 + 1e-9 * expected) << z;
        EXPECT_NEAR(check.outside, 1 - inside / total, 1e-12) << z;
        if (z > 1) continue;  // the light reaches the edge: the periodic transfer functions no longer hold
        OwnedOutput fresnel(f.in()), forward(f.in());
        rw::convolutionStep(f.in(), z, fresnel.view);
        rw::propagateDirect(f.in(), z, size, forward.view);
        EXPECT_NEAR(check.fresnelError, intensityError(arriving.samples, fresnel.samples), 1e-6) << z;
        EXPECT_NEAR(check.forwardError, intensityError(arriving.samples, forward.samples), 1e-6) << z;
        EXPECT_GT(check.fresnelError, 1e-3) << z;  // and there is something to find
    }
}

}  // namespace
