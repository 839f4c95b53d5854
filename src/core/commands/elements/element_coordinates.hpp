// Sample positions along one axis measured from an element's centre, tabulated once per
// index: x - x_shift for every column (or y - y_shift for every row).
#pragma once

#include <vector>

#include "field.hpp"

namespace rw {

inline std::vector<double> elementCoordinates(int n, double size, double shift) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = sampleCoordinate(i, n, size) - shift;
    return v;
}

// Their squares, (x - x_shift)^2.
inline std::vector<double> squaredElementCoordinates(int n, double size, double shift) {
    std::vector<double> v = elementCoordinates(n, size, shift);
    for (double& d : v) d = d * d;
    return v;
}

}  // namespace rw
