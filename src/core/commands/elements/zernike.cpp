#include "zernike.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "error.hpp"
#include "sample_phase.hpp"
#include "zernike_radial.hpp"

namespace rw {
namespace {

// k! as a double, multiplied up from k down to 1.
double factorial(int k) {
    double product = 1.0;
    for (int i = k; i >= 1; --i) product *= i;
    return product;
}

// One term of the radial polynomial: sign * rho^power * numerator / denominator.
struct RadialTerm {
    double sign;
    int power;
    double numerator;    // (n - s)!
    double denominator;  // s! ((n + a)/2 - s)! ((n - a)/2 - s)!
};

// The factorials depend on the orders only, so they are computed once per call.
std::vector<RadialTerm> radialTerms(int n, int m) {
    const int a = std::abs(m);
    const int last = (n - a) / 2;
    std::vector<RadialTerm> terms;
    double sign = 1.0;
    for (int s = 0; s <= last; ++s) {
        terms.push_back({sign, n - 2 * s, factorial(n - s),
                         factorial(s) * factorial((n + a) / 2 - s) * factorial((n - a) / 2 - s)});
        sign = -sign;
    }
    return terms;
}

double radialBySum(const std::vector<RadialTerm>& terms, double rho) {
    double sum = 0.0;
    for (const RadialTerm& t : terms) {
        const double power = t.power > 0 ? std::pow(rho, t.power) : 1.0;
        sum += t.sign * power * t.numerator / t.denominator;
    }
    return sum;
}

// Up to this order the alternating sum keeps about 8 digits at rho = 1; beyond it the
// cancellation grows by a factor of about 2.4 per order.
constexpr int kLastOrderBySum = 20;

// exp(i A Z) per sample, Z from the sample's place.
struct ZernikePhase {
    std::vector<RadialTerm> terms;
    double gridSize, rSquared, amplitude;
    int n, m, a;
    bool bySum;
    template <class From>
    void columns(From from, Complex* to, int size, int firstColumn, int endColumn) const {
        const double gridSize_ = gridSize, radiusSquared = rSquared, phaseAmplitude = amplitude;
        const int rows = size, radialOrder = n, azimuthalOrder = m, absAzimuthal = a;
        const bool sum = bySum;
        const From samples = from;
        Complex* const o = to;
        for (int col = firstColumn; col < endColumn; ++col) {
            const double x = sampleCoordinate(col, rows, gridSize_);
            for (int row = 0; row < rows; ++row) {
                const double y = sampleCoordinate(row, rows, gridSize_);
                const double theta = samplePhase(y, x);
                const double rho = std::sqrt((x * x + y * y) / radiusSquared);
                const double q = sum ? radialBySum(terms, rho) : radialZernike(radialOrder, absAzimuthal, rho);
                const double z = azimuthalOrder > 0 ? q * std::sin(azimuthalOrder * theta)
                                                    : q * std::cos(azimuthalOrder * theta);
                const double phi = phaseAmplitude * z;
                const double c = std::cos(phi), s = std::sin(phi);
                const std::size_t k = std::size_t(col) * rows + row;
                const Complex v = samples[k];
                o[k] = Complex(v.real() * c - v.imag() * s, v.real() * s + v.imag() * c);
            }
        }
    }
};

}  // namespace

void checkZernikeOrders(long long n, long long m) {
    if (n < 0) throw Error("first argument must be larger than zero");
    // m must be one of n, n - 2, ..., -n.
    if (m > n || m < -n || (n - m) % 2 != 0) throw Error("argument must be larger than zero");
    if (n > kMaxZernikeOrder)
        throw Error("first argument must not exceed 170: larger orders overflow the factorials");
}

SampleMapPtr zernikeMap(const FieldIn& in, int n, int m, double radius, double amplitude) {
    const bool bySum = n <= kLastOrderBySum;
    ZernikePhase phase{bySum ? radialTerms(n, m) : std::vector<RadialTerm>(), in.params.size, radius * radius,
                       amplitude, n, m, std::abs(m), bySum};
    // Per sample: an arc tangent, powers, a sine or cosine and a sine-cosine pair.
    const double costPerSample = 60.0 + 15.0 * (bySum ? phase.terms.size() : (n - phase.a) / 2 + 1);
    return sampleMap(in.n, costPerSample, std::move(phase));
}

void zernike(const FieldIn& in, int n, int m, double radius, double amplitude, FieldOut& out) {
    runSampleMap(in, *zernikeMap(in, n, m, radius, amplitude), out);
}

}  // namespace rw
