// The grid of a field in physical units: sample positions and the spatial frequencies
// of its Fourier transform. Host-free.
#pragma once

#include <vector>

#include "field.hpp"

namespace rw {

struct GridDescription {
    double spacing = 0;  // size / N, the elements' spacing
    double cell = 0;     // size / (N - 1), the spacing of the integrating propagators
    std::vector<double> x, fx;  // per column: position, spatial frequency after RWFieldFFT(1, F)
    std::vector<double> y, fy;  // per row
};

// Positions (column c at (c - N/2) size/N, N/2 in integer division) and the spatial
// frequency, in cycles per length unit, that sample (row r, column c) of the forward
// field transform holds: its centring puts zero frequency on sample N/2 and its positive
// exponent makes column c hold -(c - N/2)/size (row r likewise), for odd N too.
GridDescription describeGrid(const GridParams& params, int n);

}  // namespace rw
