// What the beam and image metrics share: which fields they measure, and the field's
// samples as RWConvert would return them, read without a converted copy.
#pragma once

#include <complex>
#include <vector>

#include "field.hpp"
#include "sample_source.hpp"
#include "separable_phase.hpp"

namespace rw {

// The metrics measure a field in the spatial domain on a grid of finite, nonzero size:
// throws rw::Error naming the problem otherwise. A field in the spectral domain (a
// nonzero fft_count, as RWFieldFFT leaves it) has no positions in length units.
void requireMeasurable(const GridParams& p);

// sum |sample|^2 over the samples, refusing a field without light ("Zero beam power",
// the message of RWNormal and RWStrehl).
double requirePower(double intensitySum);

// The samples of a field as RWConvert returns them: a field in spherical coordinates
// gets the lens phase of its curvature, sample by sample as it is read (the same
// factors and products as RWConvert, so the same bits), a field in normal coordinates
// is read as it is. Samples so large or so small that their squares or sums would
// overflow or underflow (beyond 2^400 or below 2^-400) are read times unit(), a power
// of two that brings the largest near 1: exact, so ratios of intensities come out as
// they would without it; every other field is read as it is (unit() = 1).
class ConvertedSamples {
public:
    explicit ConvertedSamples(const FieldIn& in);
    Complex at(int row, int col) const {
        const Complex v = source_[std::size_t(col) * n_ + row] * unit_;
        if (colFactor_.empty()) return v;
        return detail::times(v, detail::times(colFactor_[col], rowFactor_[row]));
    }
    // The factor the samples are read with; an intensity read is |sample|^2 unit()^2.
    double unit() const { return unit_; }

private:
    SampleSource source_;
    int n_;
    double unit_ = 1.0;
    std::vector<Complex> colFactor_, rowFactor_;
};

}  // namespace rw
