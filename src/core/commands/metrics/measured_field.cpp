/*
 * Rejects grids and fields that cannot be measured, and prepares one phase factor per column and
 * per row, so that each later sample read costs two complex products instead of a fresh phase
 * evaluation.
 */
#include "measured_field.hpp"

#include <cmath>
#include <string>

#include "error.hpp"
#include "lens_phase.hpp"
#include "whole_number.hpp"

namespace rw {

void requireMeasurable(const GridParams& p) {
    const long long count = truncateToWhole(p.fftCount);
    if (count != 0)
        throw Error("Field is in the spectral domain (fft_count " + std::to_string(count) +
                    "); return it to the spatial domain with RWFieldFFT before measuring it.");
    if (!std::isfinite(p.size) || p.size == 0.0) throw Error("Grid size must be finite and not zero.");
}

double requirePower(double intensitySum) {
    if (intensitySum == 0.0) throw Error("Zero beam power");
    return intensitySum;
}

ConvertedSamples::ConvertedSamples(const FieldIn& in) : source_(in), n_(in.n) {
    const GridParams& p = in.params;
    // Both factor vectors stay empty here, which at() tests to return samples unmultiplied;
    // leaving early also avoids 1 / 0 below.
    if (p.curvature == 0.0) return;
    // The factors RWConvert applies (convertToNormal).
    LensFactors factors = lensFactors(in.n, p.size, p.lambda, 1.0 / p.curvature, 0.0, 0.0);
    colFactor_ = std::move(factors.colFactor);
    rowFactor_ = std::move(factors.rowFactor);
}

}  // namespace rw
