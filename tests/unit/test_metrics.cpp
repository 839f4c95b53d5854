// The beam and image metrics against closed forms and literal references: disc areas
// by quadrature, encircled energy of a uniform field (the disc's area) and of a sampled
// Airy pattern, second moments and M^2 of Gaussian and Hermite-Gauss beams, the MTF by
// a literal discrete Fourier sum; their errors; the same bits for any thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <limits>
#include <random>
#include <vector>

#include "commands/grid/grid_description.hpp"
#include "commands/metrics/encircled_energy.hpp"
#include "commands/metrics/mtf.hpp"
#include "commands/metrics/spot.hpp"
#include "commands/propagation/convert.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "thread_count.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

constexpr double kPi = 3.141592653589793;

// The disc's area within a rectangle by quadrature over x of the overlap of [ya, yb]
// with the chord [-s(x), s(x)].
double literalDiscArea(double rho, double xa, double xb, double ya, double yb) {
    const int steps = 200000;
    const double h = (xb - xa) / steps;
    double area = 0;
    for (int k = 0; k < steps; ++k) {
        const double x = xa + (k + 0.5) * h;
        if (std::fabs(x) >= rho) continue;
        const double s = std::sqrt(rho * rho - x * x);
        area += std::max(0.0, std::min(yb, s) - std::max(ya, -s)) * h;
    }
    return area;
}

// A field of samples amplitude(x, y) on the standard grid.
template <class Amplitude>
OwnedField sampled(int n, double size, Amplitude amplitude) {
    OwnedField f(n, size);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            f.at(r, c) = amplitude(rw::sampleCoordinate(c, n, size), rw::sampleCoordinate(r, n, size));
    return f;
}

OwnedField randomField(int n, unsigned seed) {
    OwnedField f(n, 0.01);
    std::mt19937 gen(seed);
    std::normal_distribution<double> g;
    for (Complex& s : f.samples) s = Complex(g(gen), g(gen));
    return f;
}

std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rw::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DiscArea, RectanglesAgainstQuadrature) {
    // Inside, outside, across the circle, straddling both axes, a corner cut, thin slivers.
    const double cases[][5] = {{1.0, -0.2, 0.1, 0.3, 0.5},   {1.0, 0.8, 0.9, 0.5, 0.7},  {1.0, 1.1, 1.3, -0.1, 0.1},
                               {1.0, -2.0, 2.0, -2.0, 2.0},  {1.0, 0.6, 1.2, 0.6, 1.2},  {2.5, -3.0, -1.0, -0.5, 2.4},
                               {1.0, 0.7, 0.7001, -1.0, 1.0}, {0.3, -0.05, 0.05, 0.25, 0.35}};
    for (const auto& c : cases) {
        const double expected = literalDiscArea(c[0], c[1], c[2], c[3], c[4]);
        EXPECT_NEAR(rw::discRectangleArea(c[0], c[1], c[2], c[3], c[4]), expected, 1e-9 + 1e-6 * expected)
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[4];
    }
    // A tiling of cells covers the disc: the areas add up to pi rho^2.
    const double rho = 3.7, d = 0.25;
    double sum = 0;
    for (int i = -20; i < 20; ++i)
        for (int j = -20; j < 20; ++j) sum += rw::discRectangleArea(rho, i * d + 0.1, (i + 1) * d + 0.1, j * d, (j + 1) * d);
    EXPECT_NEAR(sum, kPi * rho * rho, 1e-11);
}

TEST(EncircledEnergy, UniformFieldGivesTheDiscsShareOfTheGrid) {
    // Every cell has the same intensity: E(r) is the disc's area over the grid's, for any
    // radius and centre that keep the disc on the grid, and rises smoothly in between
    // samples (all-or-nothing cells would jump by a cell at a time).
    const int n = 64;
    const double size = 0.01, d = size / n;
    const OwnedField f(n, size, 1e-6, Complex(0.6, -0.8));
    const std::vector<double> radii = {0.0, 0.3 * d, 1.01 * d, 2.5e-3, 3.1e-3, 0.0031003};
    for (const std::array<double, 2> centre : {std::array<double, 2>{0, 0}, std::array<double, 2>{3.3e-4, -7.1e-4}}) {
        std::vector<double> e(radii.size());
        rw::encircledEnergy(f.in(), radii.data(), radii.size(), centre[0], centre[1], e.data());
        for (std::size_t k = 0; k < radii.size(); ++k)
            EXPECT_NEAR(e[k], kPi * radii[k] * radii[k] / (size * size), 1e-13) << radii[k];
    }
    std::vector<double> dense(400), e(dense.size());
    for (std::size_t k = 0; k < dense.size(); ++k) dense[k] = 1e-3 + k * 1e-7;
    rw::encircledEnergy(f.in(), dense.data(), dense.size(), 1e-4, 0, e.data());
    for (std::size_t k = 1; k < dense.size(); ++k)
        EXPECT_NEAR(e[k] - e[k - 1], kPi * (dense[k] * dense[k] - dense[k - 1] * dense[k - 1]) / (size * size), 1e-13);
    // Everything within an infinite radius and a disc past the corners; none in radius 0.
    const double ends[] = {std::numeric_limits<double>::infinity(), 1.0, 0.0};
    double out[3];
    rw::encircledEnergy(f.in(), ends, 3, 0, 0, out);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 1.0);
    EXPECT_EQ(out[2], 0.0);
}

TEST(EncircledEnergy, SampledAiryPatternFollowsTheClosedForm) {
    // 2 J1(v)/v with 20 samples per lambda f / D (the unit of length here), normalised to
    // the whole plane's power 4/pi rather than the window's.
    const int n = 512;
    const double size = n / 20.0;
    const OwnedField f = sampled(n, size, [](double x, double y) {
        const double v = kPi * std::hypot(x, y);
        return Complex(v == 0 ? 1.0 : 2 * std::cyl_bessel_j(1.0, v) / v, 0.0);
    });
    double window = 0;
    for (const Complex& s : f.samples) window += std::norm(s) * (size / n) * (size / n);
    std::vector<double> radii, e;
    for (double r = 0.05; r <= 5; r += 0.05) radii.push_back(r);
    e.resize(radii.size());
    rw::encircledEnergy(f.in(), radii.data(), radii.size(), 0, 0, e.data());
    for (std::size_t k = 0; k < radii.size(); ++k) {
        const double v = kPi * radii[k];
        const double airy = 1 - std::pow(std::cyl_bessel_j(0.0, v), 2) - std::pow(std::cyl_bessel_j(1.0, v), 2);
        EXPECT_NEAR(e[k] * window / (4 / kPi), airy, 1e-3) << radii[k];
    }
}

TEST(Spot, GaussianAndHermiteGaussBeamsAgainstTheirMoments) {
    // Amplitude exp(-((x-a)^2 + (y-b)^2)/w^2): 1/e^2 intensity radius w, d4sigma = 2w. Times
    // (x - a) for TEM10 along x: M^2 = 3 and d4sigma = 2w sqrt(3). A tilt and a lens phase
    // move the spectrum and correlate x with u, and leave M^2 alone.
    const int n = 256;
    const double size = 0.01, w = 6e-4, a = 4e-4, b = -2.5e-4, lambda = 1e-6;
    struct Case {
        int orderX;
        double tiltX, focal;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 3e3, 0.5}, Case{1, -2e3, -0.8}}) {
        const OwnedField f = sampled(n, size, [&](double x, double y) {
            const double phase = 2 * kPi * c.tiltX * x - (c.focal ? kPi * ((x - a) * (x - a) + (y - b) * (y - b)) / (lambda * c.focal) : 0);
            return (c.orderX ? (x - a) / w : 1.0) * std::exp(-((x - a) * (x - a) + (y - b) * (y - b)) / (w * w)) *
                   std::polar(1.0, phase);
        });
        const rw::SpotMetrics s = rw::measureSpot(f.in());
        const double m2x = 2 * c.orderX + 1;
        EXPECT_NEAR(s.centroid[0], a, 1e-12);
        EXPECT_NEAR(s.centroid[1], b, 1e-12);
        EXPECT_NEAR(s.d4sigma[0], 2 * w * std::sqrt(m2x), 1e-9);
        EXPECT_NEAR(s.d4sigma[1], 2 * w, 1e-9);
        EXPECT_NEAR(s.m2[0], m2x, 1e-6) << c.orderX << " " << c.tiltX << " " << c.focal;
        EXPECT_NEAR(s.m2[1], 1.0, 1e-6);
        double power = 0, peak = 0;
        for (const Complex& v : f.samples) {
            power += std::norm(v) * (size / n) * (size / n);
            peak = std::max(peak, std::norm(v));
        }
        EXPECT_NEAR(s.power, power, 1e-13 * power);
        EXPECT_EQ(s.peak, peak);
    }
}

TEST(Spot, SphericalCoordinatesAreMeasuredAsConverted) {
    OwnedField f = sampled(64, 0.01, [](double x, double y) { return std::exp(-(x * x + 2 * y * y) / 4e-6) * Complex(1, 0.3); });
    f.params.curvature = -1.5;
    OwnedOutput converted(f.in());
    rw::convertToNormal(f.in(), converted.view);
    const rw::FieldIn normal{converted.samples.data(), 64, converted.view.params};
    const rw::SpotMetrics spherical = rw::measureSpot(f.in()), flat = rw::measureSpot(normal);
    EXPECT_EQ(0, std::memcmp(&spherical, &flat, sizeof spherical));
    f.params.curvature = 0;
    EXPECT_NE(rw::measureSpot(f.in()).m2[0], flat.m2[0]);  // the curvature does count
}

TEST(EncircledEnergy, GridOfNegativeSizeIsTheMirroredGrid) {
    // RWLensForvard beyond a focus stores a negative size: sample positions run from +x
    // to -x, so circles about (x0, y0) there are circles about (-x0, -y0) on the same
    // samples with the size made positive.
    OwnedField flipped = randomField(32, 4);
    OwnedField plain = flipped;
    flipped.params.size = -plain.params.size;
    const std::vector<double> radii = {1e-3, 2.2e-3, 4e-3};
    std::vector<double> a(3), b(3);
    rw::encircledEnergy(flipped.in(), radii.data(), 3, 1.1e-3, -0.4e-3, a.data());
    rw::encircledEnergy(plain.in(), radii.data(), 3, -1.1e-3, 0.4e-3, b.data());
    EXPECT_EQ(a, b);
    const rw::SpotMetrics s = rw::measureSpot(flipped.in()), t = rw::measureSpot(plain.in());
    EXPECT_DOUBLE_EQ(s.centroid[0], -t.centroid[0]);
    EXPECT_DOUBLE_EQ(s.d4sigma[1], t.d4sigma[1]);
}

TEST(Metrics, RefuseSpectralFieldsEmptyFieldsAndBadArguments) {
    OwnedField spectral = randomField(16, 1);
    const double radius = 1e-3;
    double e = 0;
    std::vector<double> mtf(256);
    for (double count : {1.0, -1.0, 2.7}) {
        spectral.params.fftCount = count;
        const std::string message = "Field is in the spectral domain (fft_count " + std::to_string(int(count)) +
                                    "); return it to the spatial domain with RWFieldFFT before measuring it.";
        EXPECT_EQ(errorOf([&] { rw::measureSpot(spectral.in()); }), message);
        EXPECT_EQ(errorOf([&] { rw::encircledEnergy(spectral.in(), &radius, 1, 0, 0, &e); }), message);
        EXPECT_EQ(errorOf([&] { rw::modulationTransfer(spectral.in(), mtf.data()); }), message);
    }
    const OwnedField dark(16, 0.01, 1e-6, Complex(0, 0));
    EXPECT_EQ(errorOf([&] { rw::measureSpot(dark.in()); }), "Zero beam power");
    EXPECT_EQ(errorOf([&] { rw::encircledEnergy(dark.in(), &radius, 1, 0, 0, &e); }), "Zero beam power");
    EXPECT_EQ(errorOf([&] { rw::modulationTransfer(dark.in(), mtf.data()); }), "Zero beam power");
    OwnedField flat(16, 0.0);
    EXPECT_EQ(errorOf([&] { rw::measureSpot(flat.in()); }), "Grid size must be finite and not zero.");
    const OwnedField f = randomField(16, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {-1e-3, nan})
        EXPECT_EQ(errorOf([&] { rw::encircledEnergy(f.in(), &bad, 1, 0, 0, &e); }), "Radii must not be negative or NaN.");
    for (double bad : {nan, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(errorOf([&] { rw::encircledEnergy(f.in(), &radius, 1, bad, 0, &e); }), "Centre x0, y0 must be finite.");
    // Far-away and huge values end normally.
    const double huge[] = {1e300, 1e-3};
    double out[2];
    rw::encircledEnergy(f.in(), huge, 2, 1e299, -1e299, out);
    EXPECT_EQ(out[1], 0.0);
}

TEST(MTF, LiteralFourierSumOfTheIntensity) {
    for (int n : {12, 9}) {
        const OwnedField f = randomField(n, 3u + n);
        std::vector<double> mtf(rw::sampleCount(n)), fx(n);
        rw::modulationTransfer(f.in(), mtf.data());
        rw::frequencyAxis(f.params, fx.data());
        // |sum I(r, c) exp(-2 pi i (fx x + fy y))| / sum I, with x, y the sample positions.
        double total = 0;
        for (const Complex& v : f.samples) total += std::norm(v);
        for (int kc = 0; kc < n; ++kc)
            for (int kr = 0; kr < n; ++kr) {
                Complex sum = 0;
                for (int c = 0; c < n; ++c)
                    for (int r = 0; r < n; ++r) {
                        const double x = rw::sampleCoordinate(c, n, 0.01), y = rw::sampleCoordinate(r, n, 0.01);
                        sum += std::norm(f.samples[std::size_t(c) * n + r]) * std::polar(1.0, -2 * kPi * (fx[kc] * x + fx[kr] * y));
                    }
                EXPECT_NEAR(mtf[std::size_t(kc) * n + kr], std::abs(sum) / total, 1e-13) << n << " " << kr << " " << kc;
            }
        EXPECT_EQ(mtf[std::size_t(n / 2) * n + n / 2], 1.0);
        EXPECT_DOUBLE_EQ(fx[0], (n / 2) / 0.01);  // RWGrid's axis: descending
        EXPECT_EQ(fx[n / 2], 0.0);
        const rw::GridDescription grid = rw::describeGrid(f.params, n);
        EXPECT_EQ(0, std::memcmp(fx.data(), grid.fx.data(), n * sizeof(double)));
    }
}

TEST(Metrics, EveryThreadCountGivesTheOneThreadResult) {
    OwnedField f = randomField(512, 9);
    f.params.curvature = 0.7;
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        const rw::SpotMetrics s = rw::measureSpot(f.in());
        return std::vector<double>{s.power, s.peak, s.centroid[0], s.centroid[1], s.d4sigma[0], s.d4sigma[1], s.m2[0], s.m2[1]};
    });
    const std::vector<double> radii = rw::defaultRadii(f.params);
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        std::vector<double> e(radii.size());
        rw::encircledEnergy(f.in(), radii.data(), radii.size(), 3e-4, -1e-4, e.data());
        return e;
    });
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        std::vector<double> mtf(rw::sampleCount(512));
        rw::modulationTransfer(f.in(), mtf.data());
        return mtf;
    });
}
