/*
 * Multiplies samples by unit phasors. The lens and the tilt are products of a column factor and a
 * row factor, so they share SeparableFactors; the axicon depends on the distance itself and needs
 * a sine and cosine per sample. The map functions check the field and prepare the tables, and
 * lens, tilt and axicon run the resulting map at once.
 */
#include "thin_phase.hpp"

#include <cmath>
#include <vector>

#include "element_coordinates.hpp"
#include "error.hpp"
#include "lens_phase.hpp"
#include "separable_phase.hpp"

namespace rw {
namespace {

void refuseSphericalCoordinates(const FieldIn& in) {
    if (in.params.curvature != 0.0) throw Error(kNoSphericalCoordinates);
}

// The axicon's phase -slope r, r the distance from its centre, per sample.
struct AxiconPhase {
    double slope;
    std::vector<double> xSquared, ySquared;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        mapColumns([slope = slope, x2 = xSquared.data(), y2 = ySquared.data()](int r, int c, Complex v) {
            // The root of a sum cannot be split into an x part and a y part, so only the squares
            // are tabulated.
            const double phase = -slope * std::sqrt(x2[c] + y2[r]);
            const double cosPhase = std::cos(phase), sinPhase = std::sin(phase);
            return Complex(v.real() * cosPhase - v.imag() * sinPhase, v.real() * sinPhase + v.imag() * cosPhase);
        }, from, to, n, first, end);
    }
};

}  // namespace

SampleMapPtr lensMap(const FieldIn& in, double f, double xShift, double yShift) {
    refuseSphericalCoordinates(in);
    LensFactors factors = lensFactors(in.n, in.params.size, in.params.lambda, f, xShift, yShift);
    return sampleMap(in.n, 1.0, SeparableFactors{std::move(factors.colFactor), std::move(factors.rowFactor)});
}

SampleMapPtr tiltMap(const FieldIn& in, double tx, double ty) {
    const int n = in.n;
    // This value and the axicon's 6.2831852 are different roundings of 2 pi; sharing one constant
    // would slightly change the results.
    const double k = 6.283185308 / in.params.lambda;
    // phi = -k x tx - k y ty: one table along x, one along y.
    std::vector<double> colPhase(n), rowPhase(n);
    for (int i = 0; i < n; ++i) {
        const double coordinate = sampleCoordinate(i, n, in.params.size);
        // For lambda = 1e-6, tx = 1e-3 and a coordinate of 1e-3, the phase is about -6.283, one
        // full turn.
        colPhase[i] = -k * (coordinate * tx);
        rowPhase[i] = -k * (coordinate * ty);
    }
    // exp(i (a + b)) = exp(i a) exp(i b), so 2 n phasors cover all n^2 samples. The column table
    // goes first.
    return sampleMap(n, 1.0, SeparableFactors{unitFactors(colPhase), unitFactors(rowPhase)});
}

SampleMapPtr axiconMap(const FieldIn& in, double phi, double n1, double xShift, double yShift) {
    refuseSphericalCoordinates(in);
    const int n = in.n;
    const double k = 6.2831852 / in.params.lambda;
    const double theta = std::asin(n1 * std::cos(phi / 2) + phi / 2 - 1.5707963);
    return sampleMap(n, 20.0,
                     AxiconPhase{k * theta, squaredElementCoordinates(n, in.params.size, xShift),
                                 squaredElementCoordinates(n, in.params.size, yShift)});
}

void lens(const FieldIn& in, double f, double xShift, double yShift, FieldOut& out) {
    // lensMap is evaluated before runSampleMap is entered, so a refused field throws with out
    // untouched.
    runSampleMap(in, *lensMap(in, f, xShift, yShift), out);
}

void tilt(const FieldIn& in, double tx, double ty, FieldOut& out) { runSampleMap(in, *tiltMap(in, tx, ty), out); }

void axicon(const FieldIn& in, double phi, double n1, double xShift, double yShift, FieldOut& out) {
    runSampleMap(in, *axiconMap(in, phi, n1, xShift, yShift), out);
}

}  // namespace rw
