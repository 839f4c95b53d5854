/*
 * Gatekeeping and set-up for the metrics that read a field's intensity. The constructor does not
 * check size or curvature itself, so requireMeasurable has to run first. It then scans the samples
 * once to fix the scale and, for a curved field, builds one factor per column and per row, which
 * at() multiplies in on each read.
 */
#include "measured_field.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "error.hpp"
#include "lens_phase.hpp"
#include "parallel.hpp"
#include "whole_number.hpp"

namespace rw {

void requireMeasurable(const GridParams& p) {
    const long long count = truncateToWhole(p.fftCount);
    if (count != 0)
        throw Error("Field is in the spectral domain (fft_count " + std::to_string(count) +
                    "); return it to the spatial domain with RWFieldFFT before measuring it.");
    if (!std::isfinite(p.size) || p.size == 0.0) throw Error("Grid size must be finite and not zero.");
    if (!std::isfinite(p.curvature)) throw Error("Curvature must be finite.");
}

double requirePower(double intensitySum) {
    if (intensitySum == 0.0) throw Error("Zero beam power");
    return intensitySum;
}

namespace {

// The largest modulus of a real or imaginary part among the samples; NaN is passed over.
double largestPart(const SampleSource& s, std::size_t count) {
    constexpr std::size_t kGrain = std::size_t(1) << 16;
    // One slot per chunk, so threads never write the same element; the extra one keeps max_element
    // valid when count is 0.
    std::vector<double> chunkLargest(count / kGrain + 1, 0.0);
    parallel::forEachChunk(count, kGrain, 0.5, [&](std::size_t k0, std::size_t k1) {
        double m = 0.0;
        for (std::size_t k = k0; k < k1; ++k) {
            const Complex v = s[k];
            // The running maximum comes first because std::max returns its first argument when the
            // second is NaN.
            m = std::max(m, std::max(std::fabs(v.real()), std::fabs(v.imag())));
        }
        chunkLargest[k0 / kGrain] = m;
    });
    return *std::max_element(chunkLargest.begin(), chunkLargest.end());
}

}  // namespace

ConvertedSamples::ConvertedSamples(const FieldIn& in) : source_(in), n_(in.n) {
    const double largest = largestPart(source_, sampleCount(in.n));
    if (largest > 0.0 && std::isfinite(largest)) {
        int exponent = 0;
        // The mantissa lies in [0.5, 1): a largest part of 2^500 gives exponent 501, so unit_ is
        // 2^-501 and that part reads as 0.5.
        std::frexp(largest, &exponent);
        if (exponent > 400 || exponent < -400) unit_ = std::ldexp(1.0, -exponent);
    }
    const GridParams& p = in.params;
    // Empty factor vectors tell at() to skip the phase.
    if (p.curvature == 0.0) return;
    // The factors RWConvert applies (convertToNormal).
    LensFactors factors = lensFactors(in.n, p.size, p.lambda, 1.0 / p.curvature, 0.0, 0.0);
    colFactor_ = std::move(factors.colFactor);
    rowFactor_ = std::move(factors.rowFactor);
}

}  // namespace rw
