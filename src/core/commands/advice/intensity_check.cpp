#include "intensity_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fft.hpp"
#include "parallel.hpp"
#include "fresnel_integrals.hpp"
#include "spectral_step.hpp"
#include "uninitialised.hpp"

namespace rw {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs body(c) for the columns c = 0 .. columns - 1 of `rows` samples each over the
// thread pool (costPerSample as in rw::parallel, so that small grids stay on the calling
// thread), and returns the sums of what each returns (a pair of partial sums), added in
// blocks of 8 columns in block order: the same for any number of threads.
template <class Body>
std::pair<double, double> sumOverColumns(int columns, int rows, double costPerSample, Body body) {
    const parallel::Split split = parallel::split(std::size_t(columns), 8, costPerSample * rows);
    std::vector<std::pair<double, double>> partial(split.chunks());
    parallel::forEachChunk(split, [&](std::size_t begin, std::size_t end) {
        std::pair<double, double> sum{0, 0};
        for (std::size_t c = begin; c < end; ++c) {
            const std::pair<double, double> column = body(int(c));
            sum.first += column.first;
            sum.second += column.second;
        }
        partial[begin / split.grain] = sum;
    });
    std::pair<double, double> total{0, 0};
    for (const auto& q : partial) {
        total.first += q.first;
        total.second += q.second;
    }
    return total;
}

// Relative L2 difference of test(k) from `truth` (n x n) over the marked samples.
template <class Test>
double regionError(const std::vector<double>& truth, int n, Test test, const std::vector<char>& region) {
    const auto [difference, norm] = sumOverColumns(n, n, 10.0, [&](int c) {
        double d2 = 0, t2 = 0;
        for (std::size_t k = std::size_t(c) * n, end = k + n; k < end; ++k)
            if (region[k]) {
                const double d = test(k) - truth[k];
                d2 += d * d;
                t2 += truth[k] * truth[k];
            }
        return std::pair<double, double>{d2, t2};
    });
    return norm > 0 ? std::sqrt(difference / norm) : 0.0;
}

// A kernel given for offsets -reach .. reach folded onto the n points of `t` (zero
// beforehand), each offset at its index modulo n.
template <class Kernel>
void foldKernel(int n, int reach, Kernel kernel, std::vector<Complex>& t) {
    for (int d = -reach; d <= reach; ++d) t[((d % n) + n) % n] += kernel(d);
}

}  // namespace

void foldIntegratingKernels(int n, double size, double lambda, double z, PropagatorFactors& f) {
    f.scale = Complex(0, -0.5);
    const double cell = size / (n - 1);
    // RWForward: each input cell's kernel integral, F((2d + 1) a) - F((2d - 1) a), over one
    // period of offsets (the two ends, the same point of the period, half each): light from
    // farther than half the grid is the wide propagation's business, not folded in here.
    const double a = cell * std::sqrt(1 / (2 * lambda * z));
    foldKernel(n, n / 2, [&](int d) {
        return (std::abs(d) == n / 2 ? 0.5 : 1.0) * (fresnelF((2 * d + 1) * a) - fresnelF((2 * d - 1) * a));
    }, f.forward);
    // RWFresnel: the mean of the two cell integrals beside each offset, cut at n/2 cells.
    const double s = 2 * cell * std::sqrt(1 / (2 * lambda * z));
    auto cellIntegral = [&](int offset) {
        return offset >= -n / 2 && offset <= n / 2 - 1 ? fresnelF((offset + 1) * s) - fresnelF(offset * s) : Complex(0.0);
    };
    foldKernel(n, n / 2, [&](int d) { return 0.5 * (cellIntegral(d) + cellIntegral(d - 1)); }, f.fresnel);
}

void transformIntegratingKernels(PropagatorFactors& f) {
    const int n = int(f.forward.size());
    fft::transformColumns(f.forward.data(), n, 1, n, -1, 1.0);
    fft::transformColumns(f.fresnel.data(), n, 1, n, -1, 1.0);
}

PropagatorFactors integratingFactors(int n, double size, double lambda, double z) {
    PropagatorFactors f;
    f.forward.assign(n, 0.0);
    f.fresnel.assign(n, 0.0);
    foldIntegratingKernels(n, size, lambda, z, f);
    transformIntegratingKernels(f);
    return f;
}

std::vector<char> brightestRegion(const std::vector<double>& intensity, double share) {
    constexpr int kPerOctave = 16, kOctaves = 240;
    std::vector<char> region(intensity.size(), 0);
    constexpr std::size_t kSamplesPerChunk = 1 << 14;
    // The peak, as the largest of each chunk's largest.
    const parallel::Split peakSplit = parallel::split(intensity.size(), kSamplesPerChunk, 1.0);
    std::vector<double> peaks(peakSplit.chunks(), 0.0);
    parallel::forEachChunk(peakSplit, [&](std::size_t begin, std::size_t end) {
        peaks[begin / peakSplit.grain] = *std::max_element(intensity.begin() + begin, intensity.begin() + end);
    });
    const double peak = peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
    if (!(peak > 0)) return region;
    // Bins of 1/32 of the mantissa's range within each octave, at most a sixteenth of their
    // intensity wide; bin 0 holds the peak.
    auto binOf = [&](double v) {
        const double t = v / peak;
        if (t >= 1) return 0;
        int exponent;
        const double mantissa = std::frexp(t, &exponent);  // t = mantissa 2^exponent, mantissa in [0.5, 1), exponent <= 0
        const long bin = -long(exponent) * kPerOctave + std::min(kPerOctave - 1, int((1 - mantissa) * 2 * kPerOctave));
        return int(std::min<long>(bin, kPerOctave * kOctaves - 1));
    };
    // Per block of samples a histogram of the power by bin, added in block order.
    constexpr int kBins = kPerOctave * kOctaves;
    const parallel::Split split = parallel::split(intensity.size(), kSamplesPerChunk, 8.0);
    std::vector<double> partial(split.chunks() * kBins, 0.0);
    std::vector<std::uint16_t> bins(intensity.size());
    parallel::forEachChunk(split, [&](std::size_t begin, std::size_t end) {
        double* sums = partial.data() + (begin / split.grain) * kBins;
        for (std::size_t k = begin; k < end; ++k) {
            const double v = intensity[k];
            bins[k] = v > 0 ? std::uint16_t(binOf(v)) : std::uint16_t(kBins);
            if (v > 0) sums[bins[k]] += v;
        }
    });
    std::vector<double> sums(kBins, 0.0);
    for (std::size_t chunk = 0; chunk < split.chunks(); ++chunk)
        for (int b = 0; b < kBins; ++b) sums[b] += partial[chunk * kBins + b];
    double total = 0;
    for (double sum : sums) total += sum;
    int last = 0;
    for (double sum = 0; last < kBins; ++last) {
        sum += sums[last];
        if (sum >= share * total) break;
    }
    parallel::forEachChunk(peakSplit, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) region[k] = bins[k] <= last;
    });
    return region;
}

namespace {

// Relative L2 difference of the complex values test(k) from truth[k] over all n x n samples.
template <class Test>
double fieldError(const std::vector<Complex>& truth, int n, Test test) {
    const auto [difference, norm] = sumOverColumns(n, n, 6.0, [&](int c) {
        double d2 = 0, t2 = 0;
        for (std::size_t k = std::size_t(c) * n, end = k + n; k < end; ++k) {
            d2 += std::norm(test(k) - truth[k]);
            t2 += std::norm(truth[k]);
        }
        return std::pair<double, double>{d2, t2};
    });
    return norm > 0 ? std::sqrt(difference / norm) : 0.0;
}

// The refined samples (2n x 2n) propagated over z on their own periodic grid, in place,
// taken at the field's samples; their memory is released at once.
std::vector<Complex> refinedTruth(const Refinement& refinement, int n, double size, double lambda, double z) {
    Complex* const fine = refinement.samples->get();
    spectralStep(fine, fine, 2 * n, size, lambda, z, Complex(1.0, 0.0));
    std::vector<Complex> atSamples(sampleCount(n));
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) atSamples[std::size_t(c) * n + r] = fine[std::size_t(2 * c) * (2 * n) + 2 * r];
    refinement.samples->reset();
    return atSamples;
}

}  // namespace

IntensityCheck checkIntensity(Complex* samples, const Complex* spectrum, int n, double size, double lambda, double z,
                              const PropagatorFactors& factors, double regionShare, const Refinement& refinement) {
    IntensityCheck check;
    const int m = 2 * n;
    const std::size_t nn = sampleCount(n);
    const bool refined = refinement.samples != nullptr && *refinement.samples;
    const bool periodic = refined && refinement.periodic;
    // The refined truth at the field's samples, had before the wide grid so that the two
    // grids are never held at once.
    std::vector<Complex> trueField = refined ? refinedTruth(refinement, n, size, lambda, z) : std::vector<Complex>();
    if (periodic) {
        // One period of a periodic object: no light leaves; the truth is the finer grid's.
        std::vector<Complex> forvardResult(nn);
        spectralStep(samples, forvardResult.data(), n, size, lambda, z, Complex(1.0, 0.0));
        std::vector<double> truth(nn);
        for (std::size_t k = 0; k < nn; ++k) truth[k] = std::norm(trueField[k]);
        const std::vector<char> region = brightestRegion(truth, regionShare);
        check.forvardError = regionError(truth, n, [&](std::size_t k) { return std::norm(forvardResult[k]); }, region);
        check.forvardFieldError = fieldError(trueField, n, [&](std::size_t k) { return forvardResult[k]; });
        check.forwardError = check.fresnelError = check.forwardFieldError = check.fresnelFieldError = 0;
        return check;
    }
    // The samples at the centre of a grid twice as wide, propagated there; the wide grid
    // filled column by column over the thread pool (its pages touched there, not here).
    const UninitialisedSamples wideMemory = uninitialisedSamples(sampleCount(m));
    Complex* const wide = wideMemory.get();
    const int offset = m / 2 - n / 2;
    parallel::forEachChunk(std::size_t(m), 8, 2.0 * m, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            Complex* column = wide + c * m;
            const int from = int(c) - offset;
            if (from >= 0 && from < n) {
                std::fill(column, column + offset, Complex(0.0));
                std::copy(samples + std::size_t(from) * n, samples + std::size_t(from + 1) * n, column + offset);
                std::fill(column + offset + n, column + m, Complex(0.0));
            } else {
                std::fill(column, column + m, Complex(0.0));
            }
        }
    });
    spectralStep(wide, wide, m, 2 * size, lambda, z, Complex(1.0, 0.0));

    // Arriving light on the field's grid (the wide result's centre), and the periodic
    // grid's result: the wide result folded onto one period (exactly what the spectral
    // method gives on the field's own grid, whose frequencies are every other one of the
    // wide grid's).
    auto wideAt = [&](int r, int c) { return wide[std::size_t(c) * m + r]; };
    auto arriving = [&](std::size_t k) { return wideAt(int(k % n) + offset, int(k / n) + offset); };
    auto folded = [&](std::size_t k) {
        const int wr = int(k % n) + offset, wc = int(k / n) + offset;
        const int orow = (wr + n) % m, oc = (wc + n) % m;
        return wideAt(wr, wc) + wideAt(wr, oc) + wideAt(orow, wc) + wideAt(orow, oc);
    };
    if (refined)  // the arrival plus the detail the finer grid holds and the field's own grid misses
        for (std::size_t k = 0; k < nn; ++k) trueField[k] = arriving(k) + (trueField[k] - folded(k));
    std::vector<double> truth(nn);
    const double total = sumOverColumns(m, m, 2.0, [&](int c) {
        double sum = 0;
        for (const Complex* v = wide + std::size_t(c) * m, *end = v + m; v < end; ++v) sum += std::norm(*v);
        return std::pair<double, double>{sum, 0};
    }).first;
    const double inside = sumOverColumns(n, n, 3.0, [&](int c) {
        double sum = 0;
        for (std::size_t k = std::size_t(c) * n, end = k + n; k < end; ++k) sum += truth[k] = std::norm(arriving(k));
        return std::pair<double, double>{sum, 0};
    }).first;
    check.outside = total > 0 ? std::max(0.0, 1 - inside / total) : 0.0;
    if (refined)
        for (std::size_t k = 0; k < nn; ++k) truth[k] = std::norm(trueField[k]);
    const std::vector<char> region = brightestRegion(truth, regionShare);
    check.forvardError = regionError(truth, n, [&](std::size_t k) { return std::norm(folded(k)); }, region);
    if (refined) check.forvardFieldError = fieldError(trueField, n, folded);

    // The integrating propagators: the spectrum times their transfer functions less the
    // exact one, transformed back, added to the arriving light.
    std::vector<Complex> transfer(n);
    for (int j = 0; j < n; ++j) {
        const double f = (j <= (n - 1) / 2 ? j : j - n) / size;
        transfer[j] = std::polar(1.0, -kPi * lambda * z * f * f);
    }
    Complex* const error = samples;  // no longer needed as samples
    double fieldErrorOut = 0;  // the field error of the last call below, when measured
    auto linearError = [&](const std::vector<Complex>& a) {
        parallel::forEachChunk(std::size_t(n), 8, 12.0 * n, [&](std::size_t begin, std::size_t end) {
            for (std::size_t c = begin; c < end; ++c) {
                const Complex scaledColumn = factors.scale * a[c];
                for (int r = 0; r < n; ++r) {
                    const std::size_t k = c * n + r;
                    error[k] = (scaledColumn * a[r] - transfer[c] * transfer[r]) * spectrum[k];
                }
            }
        });
        fft::transform2d(error, n, +1, -1.0);
        if (refined) fieldErrorOut = fieldError(trueField, n, [&](std::size_t k) { return arriving(k) + error[k]; });
        return regionError(truth, n, [&](std::size_t k) { return std::norm(arriving(k) + error[k]); }, region);
    };
    check.forwardError = linearError(factors.forward);
    check.forwardFieldError = fieldErrorOut;
    check.fresnelError = linearError(factors.fresnel);
    check.fresnelFieldError = fieldErrorOut;
    return check;
}

}  // namespace rw
