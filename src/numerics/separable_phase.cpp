#include "separable_phase.hpp"

#include <cmath>
#include <cstddef>

namespace rw {
namespace {

// The textbook product, written out so that the compiler vectorises it and no
// special-value handling of std::complex's operator* runs per sample.
inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

std::vector<std::complex<double>> unitFactors(const std::vector<double>& phase) {
    std::vector<std::complex<double>> factors(phase.size());
    for (std::size_t k = 0; k < phase.size(); ++k)
        factors[k] = {std::cos(phase[k]), std::sin(phase[k])};
    return factors;
}

void applySeparableFactors(const std::complex<double>* in, std::complex<double>* out, int n,
                           const std::vector<std::complex<double>>& colFactor,
                           const std::vector<std::complex<double>>& rowFactor) {
    for (int c = 0; c < n; ++c) {
        const std::complex<double> fc = colFactor[c];
        const std::size_t start = std::size_t(c) * n;
        for (int r = 0; r < n; ++r)
            out[start + r] = times(in[start + r], times(fc, rowFactor[r]));
    }
}

}  // namespace rw
