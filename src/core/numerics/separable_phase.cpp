/*
 * Turns each phase of a table, in radians, into cosine plus i times sine, keeping the order; an
 * empty table gives an empty result.
 */
#include "separable_phase.hpp"

#include <cmath>

namespace rw {

std::vector<std::complex<double>> unitFactors(const std::vector<double>& phase) {
    std::vector<std::complex<double>> factors(phase.size());
    for (std::size_t k = 0; k < phase.size(); ++k)
        factors[k] = {std::cos(phase[k]), std::sin(phase[k])};
    return factors;
}

}  // namespace rw
