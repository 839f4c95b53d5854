/*
 * Multiplies an m x m column-major array by exp(-sign 2 pi i j h / m) along rows and columns, with
 * h = m / 2 rounded down. For even m the factors are just +1 and -1, so applyCentring() hands over
 * to applyCheckerboard() and `sign` has no effect.
 */
#include "checkerboard.hpp"

#include <cmath>

namespace rw {

std::vector<std::complex<double>> centringFactors(int m, int sign) {
    std::vector<std::complex<double>> t(m > 0 ? m : 0);
    const long long h = m / 2;
    const double pi = std::acos(-1.0);
    for (int j = 0; j < m; ++j) {
        if (m % 2 == 0) {
            t[j] = (j % 2) ? -1.0 : 1.0;
        } else {
            // The turn count j h is reduced modulo M exactly before the angle is formed.
            const double turns = double((j * h) % m) / m;
            // For m = 5 and j = 3, h is 2 and turns is 6 % 5 / 5 = 0.2.
            const double angle = -sign * 2.0 * pi * turns;
            t[j] = {std::cos(angle), std::sin(angle)};
        }
    }
    return t;
}

void applyCentring(std::complex<double>* data, int m, int sign) {
    if (m % 2 == 0) {
        applyCheckerboard(data, m);
        return;
    }
    const std::vector<std::complex<double>> t = centringFactors(m, sign);
    for (int c = 0; c < m; ++c) {
        std::complex<double>* column = data + std::size_t(c) * m;
        for (int r = 0; r < m; ++r) column[r] *= t[r] * t[c];
    }
}

}  // namespace rw
