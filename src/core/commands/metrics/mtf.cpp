#include "mtf.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "fft.hpp"
#include "measured_field.hpp"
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

void frequencyAxis(const GridParams& p, double* axis) {
    for (int j = 0; j < p.n; ++j) axis[j] = double(j - p.n / 2) / p.size;
}

}  // namespace rw
