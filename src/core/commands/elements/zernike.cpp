#include "zernike.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "column_blocks.hpp"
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

}  // namespace

void checkZernikeOrders(long long n, long long m) {
    if (n < 0) throw Error("first argument must be larger than zero");
    // m must be one of n, n - 2, ..., -n.
    if (m > n || m < -n || (n - m) % 2 != 0) throw Error("argument must be larger than zero");
    if (n > kMaxZernikeOrder)
        throw Error("first argument must not exceed 170: larger orders overflow the factorials");
}

void zernike(const FieldIn& in, int n, int m, double radius, double amplitude, FieldOut& out) {
    const bool bySum = n <= kLastOrderBySum;
    const std::vector<RadialTerm> terms = bySum ? radialTerms(n, m) : std::vector<RadialTerm>();
    const int a = std::abs(m);
    const int size = in.n;
    const double rSquared = radius * radius;
    // Per sample: an arc tangent, powers, a sine or cosine and a sine-cosine pair.
    const double costPerSample = 60.0 + 15.0 * (bySum ? terms.size() : (n - a) / 2 + 1);
    withSamples(in, [&](auto samples) {
        forEachColumnBlock(size, size, costPerSample, [&](int firstColumn, int endColumn) {
            const double gridSize = in.params.size, radiusSquared = rSquared, phaseAmplitude = amplitude;
            const int rows = size, radialOrder = n, azimuthalOrder = m, absAzimuthal = a;
            const bool sum = bySum;
            const auto from = samples;
            Complex* const o = out.samples;
            for (int col = firstColumn; col < endColumn; ++col) {
                const double x = sampleCoordinate(col, rows, gridSize);
                for (int row = 0; row < rows; ++row) {
                    const double y = sampleCoordinate(row, rows, gridSize);
                    const double theta = samplePhase(y, x);
                    const double rho = std::sqrt((x * x + y * y) / radiusSquared);
                    const double q = sum ? radialBySum(terms, rho)
                                         : radialZernike(radialOrder, absAzimuthal, rho);
                    const double z = azimuthalOrder > 0 ? q * std::sin(azimuthalOrder * theta)
                                                        : q * std::cos(azimuthalOrder * theta);
                    const double phi = phaseAmplitude * z;
                    const double c = std::cos(phi), s = std::sin(phi);
                    const std::size_t k = std::size_t(col) * rows + row;
                    const Complex v = from[k];
                    o[k] = Complex(v.real() * c - v.imag() * s, v.real() * s + v.imag() * c);
                }
            }
        });
    });
}

}  // namespace rw
