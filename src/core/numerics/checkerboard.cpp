/*
 * Builds the centring factors of one dimension and applies them to a square grid, taking plain
 * signs for even sizes and a table of complex factors for odd ones.
 */
#include "checkerboard.hpp"

#include <cmath>

namespace rw {

std::vector<std::complex<double>> centringFactors(int m, int sign) {
    std::vector<std::complex<double>> t(m > 0 ? m : 0);
    // The wide type keeps j * h from overflowing int, as it would near m = 100001.
    const long long h = m / 2;
    const double pi = std::acos(-1.0);
    for (int j = 0; j < m; ++j) {
        if (m % 2 == 0) {
            t[j] = (j % 2) ? -1.0 : 1.0;
        } else {
            // The turn count j h is reduced modulo M exactly before the angle is formed.
            const double turns = double((j * h) % m) / m;
            const double angle = -sign * 2.0 * pi * turns;
            t[j] = {std::cos(angle), std::sin(angle)};
        }
    }
    return t;
}

void applyCentring(const std::complex<double>* in, std::complex<double>* out, int m, int sign) {
    if (m % 2 == 0) {
        forEachCheckerboardSign(m, [in, out](std::size_t k, double s) { out[k] = in[k] * s; });
        return;
    }
    const std::vector<std::complex<double>> t = centringFactors(m, sign);
    for (int c = 0; c < m; ++c) {
        const std::size_t first = std::size_t(c) * m;
        // Each element is read before its own slot is written, which lets in and out coincide.
        for (int r = 0; r < m; ++r) out[first + r] = in[first + r] * (t[r] * t[c]);
    }
}

}  // namespace rw
