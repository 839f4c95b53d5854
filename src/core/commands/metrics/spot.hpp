// Beam metrics of a field: power, peak intensity, centroid, second-moment diameters and
// the beam propagation ratio M^2 (ISO 11146), in the field's length unit. Host-free.
#pragma once

#include "field.hpp"

namespace rw {

struct SpotMetrics {
    double power = 0;           // sum of |sample|^2 times the cell area (size/N)^2
    double peak = 0;            // largest |sample|^2
    double centroid[2] = {};    // x, y: first moments of the intensity
    double d4sigma[2] = {};     // x, y: 4 sigma, sigma^2 the intensity's second central moment
    double m2[2] = {};          // x, y: 4 pi sqrt(<x^2><u^2> - <xu>^2), central Wigner moments
};

// Measures a field in the spatial domain as RWConvert returns it (curvature applied).
// The direction moments come from the spectral derivative of the samples (their
// discrete Fourier transform along each axis times i 2 pi u), exact for a band-limited
// field that fits its grid; u is in cycles per length unit. Throws rw::Error for a field
// in the spectral domain, a grid of zero or non-finite size, or a field without light.
// The work is shared among threads with the same bits for any thread count.
SpotMetrics measureSpot(const FieldIn& in);

}  // namespace rw
