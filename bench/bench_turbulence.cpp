// Turbulence phase screens against theory, and against the literature's FFT screens
// written plainly here: the structure function D(r) over ensembles of Kolmogorov screens
// on N = 128 at lags of 2 to 32 samples, as a ratio to 6.88 (r/r0)^(5/3), with the
// standard error of each mean; the screen's own expectation (from the variances of its
// components); and the time of a screen against a spectral propagation of the same
// size in the core, at the default threads.
//   bench_turbulence [screens]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_timing.hpp"
#include "commands/elements/turbulence.hpp"
#include "commands/propagation/forvard.hpp"
#include "commands/readout/zernike_fit.hpp"
#include "counter_random.hpp"
#include "fft.hpp"

namespace {

constexpr double kTwoPi = 6.283185307179586;
using rw::Complex;

// The FFT screen of Schmidt's listing (Numerical Simulation of Optical Wave Propagation,
// 2010, listings 9.2 and 9.3): each bin drawn with the spectrum at its centre times df^2,
// the bin at zero frequency left out, and with `levels` of Lane's subharmonics, each a
// 3 x 3 set at df/3^p drawn the same way (its centre left out) and summed directly,
// the mean of the subharmonic screen subtracted.
std::vector<double> literatureScreen(const rw::TurbulenceSpectrum& s, std::uint64_t seed, int n, double dx, int levels) {
    // Bin spacing in cycles per unit length, not radians: n = 128 and dx = 0.01 give a side of
    // 1.28 and df = 0.78125.
    const double df = 1.0 / (n * dx);
    std::vector<Complex> c(std::size_t(n) * n);
    for (int col = 0; col < n; ++col)
        for (int row = 0; row < n; ++row) {
            // Indices from n/2 up stand for negative frequencies, the order the transform expects:
            // with n = 128, 63 stays 63, 64 becomes -64 and 127 becomes -1.
            const int kx = col < n / 2 ? col : col - n, ky = row < n / 2 ? row : row - n;
            // The Kolmogorov power law diverges at zero frequency, so that bin is given weight 0
            // without calling the spectrum. Elsewhere w is the phase variance the bin contributes.
            const double w = (kx == 0 && ky == 0) ? 0 : rw::turbulencePhaseSpectrum(s, kx * df, ky * df) * df * df;
            // The draw depends only on its arguments, so the first two rows of the table, run on
            // the same seeds, share their FFT part and differ by the subharmonics alone. The last
            // argument is 7 here and 8 below, which keeps equal counters in the two parts from
            // repeating a draw.
            const rw::NormalPair g = rw::normalPair(seed, std::uint64_t(col) * n + row, 7);
            c[std::size_t(col) * n + row] = std::sqrt(w) * Complex(g.first, g.second);
        }
    // No 1/n^2 is applied, since df^2 is already inside w. The bins at +f and -f are drawn
    // independently, so the sum is complex; its real part alone has the full variance w per bin,
    // and no Hermitian symmetry is needed.
    rw::fft::transform2d(c.data(), n, +1, 1.0);
    std::vector<double> phi(c.size());
    for (std::size_t k = 0; k < c.size(); ++k) phi[k] = c[k].real();
    if (levels == 0) return phi;
    std::vector<double> low(c.size(), 0.0);
    for (int p = 1; p <= levels; ++p) {
        // Each level splits the cell left empty at the centre of the one before into 3 x 3 smaller
        // cells. From df = 0.78125 the spacings are about 0.260, 0.087 and 0.029.
        const double d = df / std::pow(3.0, p);
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) {
                // The next level fills this centre cell; after the last level it stays empty.
                if (a == 0 && b == 0) continue;
                const double w = rw::turbulencePhaseSpectrum(s, a * d, b * d) * d * d;
                // The counter is unique to each (p, a, b), because the part from a and b never
                // exceeds 22: p = 1, a = -1, b = 0 gives 101, and p = 3, a = b = 1 gives 322.
                const rw::NormalPair g = rw::normalPair(seed, std::uint64_t(100 * p + 10 * (a + 1) + b + 1), 8);
                const Complex cn = std::sqrt(w) * Complex(g.first, g.second);
                for (int col = 0; col < n; ++col)
                    for (int row = 0; row < n; ++row) {
                        // These waves have periods of 3^p grid sides, so they are not bins of the
                        // transform and must be summed sample by sample.
                        const double x = (col - n / 2) * dx, y = (row - n / 2) * dx;
                        low[std::size_t(col) * n + row] += (cn * std::polar(1.0, kTwoPi * d * (a * x + b * y))).real();
                    }
            }
    }
    double mean = 0;
    for (double v : low) mean += v / low.size();
    // Removing the mean leaves D(r) unchanged, since a constant cancels in every difference.
    for (std::size_t k = 0; k < phi.size(); ++k) phi[k] += low[k] - mean;
    return phi;
}

// D at each lag of one screen, along rows and columns.
std::vector<double> structureOf(const std::vector<double>& phi, int n, const std::vector<int>& lags) {
    std::vector<double> d;
    for (int lag : lags) {
        double sum = 0;
        // Pairs stop at the edge instead of wrapping round, because an FFT screen is periodic and
        // wrapped pairs would measure a shorter separation. For the second difference r and c swap
        // roles, so one loop covers both axes.
        for (int c = 0; c < n; ++c)
            for (int r = 0; r + lag < n; ++r) {
                const double along = phi[std::size_t(c) * n + r + lag] - phi[std::size_t(c) * n + r];
                const double across = phi[std::size_t(r + lag) * n + c] - phi[std::size_t(r) * n + c];
                sum += along * along + across * across;
            }
        // There are n (n - lag) pairs along each axis, 24576 in all for n = 128 and lag 32. Each
        // lag must be below n.
        d.push_back(sum / (2.0 * n * (n - lag)));
    }
    return d;
}

template <class Screen>
void printRow(const char* name, int screens, int n, double r0, double dx, const std::vector<int>& lags, Screen&& screen) {
    // Each screen counts as one sample of the ratio, because the pairs within a screen are
    // correlated and would make the error look too small.
    std::vector<double> sum(lags.size(), 0.0), squares(lags.size(), 0.0);
    for (int seed = 0; seed < screens; ++seed) {
        const std::vector<double> d = structureOf(screen(std::uint64_t(seed)), n, lags);
        for (std::size_t l = 0; l < lags.size(); ++l) {
            // For lag 2, dx = 0.01 and r0 = 0.1 the divisor is 6.88 * 0.2^(5/3), about 0.47.
            const double ratio = d[l] / (6.88 * std::pow(lags[l] * dx / r0, 5.0 / 3.0));
            sum[l] += ratio;
            squares[l] += ratio * ratio;
        }
    }
    std::printf("%-44s", name);
    for (std::size_t l = 0; l < lags.size(); ++l) {
        const double mean = sum[l] / screens;
        // The mean square deviation over (screens - 1) is the squared standard error of the mean,
        // so at least two screens are needed. The max keeps rounding from putting a negative
        // number under the root.
        const double error = std::sqrt(std::max(0.0, squares[l] / screens - mean * mean) / (screens - 1));
        std::printf(" %5.3f+-%5.3f", mean, error);
    }
    std::printf("\n");
}

// D(r) = 4 pi int f Phi(f) (1 - J0(2 pi f r)) df, Simpson's rule in log f.
double vonKarman(const rw::TurbulenceSpectrum& s, double r) {
    // The limits scale with 1/r, so the range of f r is the same for every lag.
    const double lo = std::log(1e-6 / r), hi = std::log(200.0 / r);
    const int steps = 20000;
    const double h = (hi - lo) / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double f = std::exp(lo + i * h);
        // One factor f belongs to the integrand and the other comes from df = f d(log f); 2 kTwoPi
        // is the 4 pi. The spectrum is sampled along one axis, which relies on its being
        // isotropic.
        const double g = 2 * kTwoPi * f * f * rw::turbulencePhaseSpectrum(s, f, 0) * (1 - std::cyl_bessel_j(0.0, kTwoPi * f * r));
        // Simpson's weights 1, 4, 2, ..., 4, 1 need an even number of steps.
        sum += g * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
}

// Noll's residuals: per screen, the phase variance over the disc less the squares of the
// fitted terms 2 .. J, over Delta_J (D/r0)^(5/3); mean and standard error over screens.
void nollRows(int screens) {
    const int n = 128, terms = 11;
    const double radius = 32, r0 = 8;
    const rw::TurbulenceSpectrum s{r0, INFINITY, 0};
    // The diameter is 64 samples and r0 is 8, so the scale is 8^(5/3) = 32; for J = 1 the expected
    // variance is 1.0299 * 32, about 33 rad^2.
    const double scale = std::pow(2 * radius / r0, 5.0 / 3.0);
    // Paired by position with delta; no entry may exceed `terms`, as the fit returns the
    // coefficients read below.
    const int js[] = {1, 2, 3, 6, 10, 11};
    const double delta[] = {1.0299, 0.582, 0.134, 0.0648, 0.0401, 0.0377};
    double sum[6] = {}, squares[6] = {};
    for (int seed = 0; seed < screens; ++seed) {
        const std::vector<double> phi = rw::turbulenceScreen(s, std::uint64_t(seed), n, 1.0);
        std::vector<Complex> samples(phi.size());
        double mean = 0, meanSquare = 0;
        int inside = 0;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const std::size_t k = std::size_t(c) * n + r;
                // The field carries the phase only modulo 2 pi, while the variance below is taken
                // from phi itself.
                samples[k] = std::polar(1.0, phi[k]);
                const double x = c - n / 2, y = r - n / 2;
                if (x * x + y * y <= radius * radius) mean += phi[k], meanSquare += phi[k] * phi[k], ++inside;
            }
        rw::FieldIn f;
        f.samples = samples.data();
        f.n = n;
        f.params.size = n;
        f.params.lambda = 1e-6;
        f.params.n = n;
        const std::vector<double> c = rw::zernikeFit(f, terms, radius);
        for (int row = 0; row < 6; ++row) {
            // Subtracting squared coefficients works because the terms are orthonormal over the
            // disc. J = 1 subtracts nothing and leaves the variance about the mean; J = 3 takes
            // off c[1]^2 and c[2]^2.
            double residual = meanSquare / inside - (mean / inside) * (mean / inside);
            for (int j = 2; j <= js[row]; ++j) residual -= c[j - 1] * c[j - 1];
            const double ratio = residual / (delta[row] * scale);
            sum[row] += ratio;
            squares[row] += ratio * ratio;
        }
    }
    std::printf("Noll's residuals / Delta_J (D/r0)^(5/3), D/r0 = 8 on N = 128, %d screens\n", screens);
    for (int row = 0; row < 6; ++row) {
        const double mean = sum[row] / screens;
        const double error = std::sqrt(std::max(0.0, squares[row] / screens - mean * mean) / (screens - 1));
        std::printf("  J = %2d (Delta %.4f): %.3f +- %.3f\n", js[row], delta[row], mean, error);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int screens = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int n = 128;
    const double dx = 0.01, r0 = 0.1;
    const rw::TurbulenceSpectrum kolmogorov{r0, INFINITY, 0};
    const std::vector<int> lags{2, 4, 8, 16, 32};

    std::printf("D(r) / 6.88 (r/r0)^(5/3), Kolmogorov, N = %d, %d screens each (mean +- standard error)\n", n, screens);
    std::printf("%-44s", "lag in samples");
    for (int lag : lags) std::printf(" %11d", lag);
    std::printf("\n");
    printRow("FFT screen, no subharmonics", screens, n, r0, dx, lags,
             [&](std::uint64_t seed) { return literatureScreen(kolmogorov, seed, n, dx, 0); });
    printRow("FFT screen, 3 levels of Lane's subharmonics", screens, n, r0, dx, lags,
             [&](std::uint64_t seed) { return literatureScreen(kolmogorov, seed, n, dx, 3); });
    printRow("RWTurbulence", screens, n, r0, dx, lags,
             [&](std::uint64_t seed) { return rw::turbulenceScreen(kolmogorov, seed, n, dx); });
    std::vector<double> lagsAsDoubles(lags.begin(), lags.end());
    // Computed without random draws, hence no error column; the lags go in as samples, not
    // lengths.
    const std::vector<double> expected = rw::turbulenceScreenStructure(kolmogorov, n, dx, lagsAsDoubles);
    std::printf("%-44s", "RWTurbulence, expectation of its variances");
    for (std::size_t l = 0; l < lags.size(); ++l)
        std::printf(" %11.4f", expected[l] / (6.88 * std::pow(lags[l] * dx / r0, 5.0 / 3.0)));
    std::printf("\n\n");

    std::printf("D(r) / von Karman by quadrature, N = %d, %d screens each\n", n, screens / 4);
    // Lengths are in the unit of dx: the side is 1.28, so 0.32 is a quarter of it, 12.8 ten times
    // it, and 0.03 is three samples.
    const rw::TurbulenceSpectrum karman[] = {{r0, 0.32, 0}, {r0, 12.8, 0}, {r0, 2.0, 0.03}};
    const char* names[] = {"L0 = N/4", "L0 = 10 N", "L0 = 2 m, l0 = 3 samples"};
    for (int v = 0; v < 3; ++v) {
        std::vector<double> sum(lags.size(), 0.0), squares(lags.size(), 0.0);
        // A quarter of the screens, by integer division, so the errors here need at least 8
        // requested screens.
        for (int seed = 0; seed < screens / 4; ++seed) {
            const std::vector<double> d = structureOf(rw::turbulenceScreen(karman[v], std::uint64_t(seed), n, dx), n, lags);
            for (std::size_t l = 0; l < lags.size(); ++l) {
                const double ratio = d[l] / vonKarman(karman[v], lags[l] * dx);
                sum[l] += ratio;
                squares[l] += ratio * ratio;
            }
        }
        std::printf("%-44s", names[v]);
        for (std::size_t l = 0; l < lags.size(); ++l) {
            const double mean = sum[l] / (screens / 4);
            std::printf(" %5.3f+-%5.3f", mean, std::sqrt(std::max(0.0, squares[l] / (screens / 4) - mean * mean) / (screens / 4 - 1)));
        }
        std::printf("\n");
    }
    std::printf("\n");
    nollRows(screens);

    std::printf("Screen against one spectral propagation (core, default threads), median of 7\n");
    std::printf("%6s %12s %12s %7s\n", "N", "screen [s]", "forvard [s]", "ratio");
    for (int m : {512, 1024, 2048}) {
        std::vector<Complex> in(std::size_t(m) * m, Complex(1, 0)), out(in.size());
        rw::FieldIn f;
        f.samples = in.data();
        f.n = m;
        f.params.size = 0.2;
        f.params.lambda = 1e-6;
        f.params.n = m;
        rw::FieldOut o;
        o.samples = out.data();
        o.n = m;
        o.params = f.params;
        const rw::TurbulenceSpectrum s{0.01, 10, 0.001};
        // One untimed call of each comes first, so that one-time setup such as transform plans
        // stays out of the measurements.
        rw::turbulence(f, s, 1, o);
        rw::forvard(100.0, f, o);
        double screen = 0, forvard = 0;
        std::vector<double> ts, tf;
        // The two are timed alternately, so slow drifts in machine speed affect both alike; each
        // repeat draws a new screen.
        for (int rep = 0; rep < 7; ++rep) {
            ts.push_back(rw::bench::secondsOf([&] { rw::turbulence(f, s, std::uint64_t(rep), o); }));
            tf.push_back(rw::bench::secondsOf([&] { rw::forvard(100.0, f, o); }));
        }
        screen = rw::bench::median(ts);
        forvard = rw::bench::median(tf);
        std::printf("%6d %12.4f %12.4f %7.2f\n", m, screen, forvard, screen / forvard);
    }
    return 0;
}
