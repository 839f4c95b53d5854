/*
 * Turns the phase of each sample by one of three routes. lens hands the work to applyLensPhase,
 * tilt multiplies by one table of factors per axis, and axicon works out its phase sample by
 * sample. lens and axicon first reject a field with nonzero curvature, before anything is written
 * to the output; tilt makes no such check.
 */
#include "thin_phase.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "element_coordinates.hpp"
#include "error.hpp"
#include "lens_phase.hpp"
#include "separable_phase.hpp"

namespace rw {
namespace {

void refuseSphericalCoordinates(const FieldIn& in) {
    if (in.params.curvature != 0.0) throw Error(kNoSphericalCoordinates);
}

}  // namespace

void lens(const FieldIn& in, double f, double xShift, double yShift, FieldOut& out) {
    refuseSphericalCoordinates(in);
    withSamples(in, [&](auto samples) {
        applyLensPhase(samples, out.samples, in.n, in.params.size, in.params.lambda, f, xShift,
                       yShift);
    });
}

void tilt(const FieldIn& in, double tx, double ty, FieldOut& out) {
    const int n = in.n;
    const double k = 6.283185308 / in.params.lambda;
    // phi = -k x tx - k y ty: one table along x, one along y.
    std::vector<double> colPhase(n), rowPhase(n);
    for (int i = 0; i < n; ++i) {
        const double coordinate = sampleCoordinate(i, n, in.params.size);
        colPhase[i] = -k * (coordinate * tx);
        rowPhase[i] = -k * (coordinate * ty);
    }
    // Since exp(i (a + b)) = exp(i a) exp(i b), 2 n factors serve all n * n samples.
    const std::vector<Complex> colFactor = unitFactors(colPhase), rowFactor = unitFactors(rowPhase);
    withSamples(in, [&](auto samples) {
        applySeparableFactors(samples, out.samples, n, colFactor, rowFactor);
    });
}

void axicon(const FieldIn& in, double phi, double n1, double xShift, double yShift,
            FieldOut& out) {
    refuseSphericalCoordinates(in);
    const int n = in.n;
    const double k = 6.2831852 / in.params.lambda;
    const double theta = std::asin(n1 * std::cos(phi / 2) + phi / 2 - 1.5707963);
    const double rate = k * theta;
    const std::vector<double> x2 = squaredElementCoordinates(n, in.params.size, xShift);
    const std::vector<double> y2 = squaredElementCoordinates(n, in.params.size, yShift);
    mapSamples(in, out, 20.0, [slope = rate, xSquared = x2.data(), ySquared = y2.data()](int r, int c, Complex v) {
        // The square root ties x and y together, so this phase cannot be split into per-axis
        // factors; only the squares are tabulated. With squares 9 and 16 the distance is 5 and the
        // phase -5 * slope.
        const double phase = -slope * std::sqrt(xSquared[c] + ySquared[r]);
        const double cosPhase = std::cos(phase), sinPhase = std::sin(phase);
        return Complex(v.real() * cosPhase - v.imag() * sinPhase, v.real() * sinPhase + v.imag() * cosPhase);
    });
}

}  // namespace rw
