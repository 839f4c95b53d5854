#include "mtf.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "error.hpp"
#include "fft.hpp"
#include "measured_field.hpp"
#include "parallel.hpp"
#include "sample_source.hpp"
#include "uninitialised.hpp"

namespace rw {

void modulationTransfer(const FieldIn& in, double* mtf) {
    requireMeasurable(in.params);
    const int n = in.n;
    const std::size_t count = sampleCount(n);
    // The intensity goes into the result first, and is transformed from there.
    const ConvertedSamples e(in);
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        double* const to = mtf;
        const int rows = n;
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < rows; ++r) to[std::size_t(c) * rows + r] = std::norm(e.at(r, c));
    });
    // Not zero-filled: the transform writes it whole, on the pool's threads. The sum of
    // the intensities is the spectrum at zero frequency: no light, no MTF.
    const UninitialisedSamples spectrum = uninitialisedSamples(count);
    fft::transformCentred(SampleSource::ofReal(mtf), spectrum.get(), n, 1, 1.0, fft::Centring::Before);
    const double zero = std::abs(spectrum[std::size_t(n / 2) * n + n / 2]);
    requirePower(zero);
    forEachSampleBlock(count, 2.0, [&](std::size_t k0, std::size_t k1) {
        const Complex* const from = spectrum.get();
        double* const to = mtf;
        const double scale = zero;
        for (std::size_t k = k0; k < k1; ++k) to[k] = std::abs(from[k]) / scale;
    });
}

void modulationTransferAt(const FieldIn& in, const double* nu, std::size_t count, double* mx, double* my) {
    requireMeasurable(in.params);
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(nu[k])) throw Error("Frequencies must be finite.");
    const int n = in.n;
    const double d = in.params.size / n;
    // The intensity's sums down each column (threads share the columns) and along each
    // row (in column order), then the one-dimensional transforms at the frequencies.
    const ConvertedSamples e(in);
    std::vector<double> intensity(sampleCount(n)), columnSums(static_cast<std::size_t>(n)),
        rowSums(static_cast<std::size_t>(n), 0.0);
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c) {
            double sum = 0.0;
            for (int r = 0; r < n; ++r) {
                const double v = std::norm(e.at(r, c));
                intensity[std::size_t(c) * n + r] = v;
                sum += v;
            }
            columnSums[c] = sum;
        }
    });
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) rowSums[r] += intensity[std::size_t(c) * n + r];
    double total = 0.0;
    for (int c = 0; c < n; ++c) total += columnSums[c];
    requirePower(total);
    auto modulation = [&](const std::vector<double>& sums, double frequency) {
        Complex s = 0.0;
        for (int j = 0; j < n; ++j) s += sums[j] * std::polar(1.0, -6.283185307179586 * frequency * ((j - n / 2) * d));
        return std::abs(s) / total;
    };
    parallel::forEachChunk(count, 1, 40.0 * n, [&](std::size_t k0, std::size_t k1) {
        for (std::size_t k = k0; k < k1; ++k) {
            mx[k] = modulation(columnSums, nu[k]);
            my[k] = modulation(rowSums, nu[k]);
        }
    });
}

void frequencyAxis(const GridParams& p, double* axis) {
    for (int j = 0; j < p.n; ++j) axis[j] = double(-(j - p.n / 2)) / p.size;  // RWGrid's, bit for bit
}

}  // namespace rw
