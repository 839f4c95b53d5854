// The doubled-grid convolution algorithm written out step by step (even N): kernel and
// field in 2N x 2N planes with checkerboard signs, three 2D transforms, read-out
// averaging four neighbours, constant phase of the distance. The slow reference for the
// separable convolution step; the caller chooses the transform (a plain DFT in the tests,
// the adapter in the benchmark), called as transform2d(data, m, sign, scaling).
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "field.hpp"
#include "fresnel_integrals.hpp"

namespace rw::reference {

template <typename Transform2d>
std::vector<Complex> doubledGridConvolution(const FieldIn& in, double d, Transform2d transform2d) {
    const int n = in.n, m = 2 * n;
    const double dx = in.params.size / (n - 1), lambda = in.params.lambda;
    const double s = 2 * dx * std::sqrt(1 / (2 * lambda * d));
    const double p = 6.283185308 / lambda * d;
    std::vector<Complex> field(std::size_t(m) * m), kernel(field.size());
    for (int col = n / 2; col < 3 * n / 2; ++col)
        for (int row = n / 2; row < 3 * n / 2; ++row) {
            const double sigma = (col + row) % 2 == 0 ? 1 : -1;
            field[std::size_t(col) * m + row] = sigma * in.at(row - n / 2, col - n / 2);
            const int a = col - n, b = row - n;
            const Complex kx = fresnelF((a + 1) * s) - fresnelF(a * s);
            const Complex ky = fresnelF((b + 1) * s) - fresnelF(b * s);
            kernel[std::size_t(col) * m + row] = sigma * Complex(0, -0.5) * kx * ky;
        }
    transform2d(kernel.data(), m, +1, double(m));
    transform2d(field.data(), m, +1, double(m));
    for (int col = 0; col < m; ++col)
        for (int row = 0; row < m; ++row) {
            const double sigma = (col + row) % 2 == 0 ? 1 : -1;
            field[std::size_t(col) * m + row] *= sigma * kernel[std::size_t(col) * m + row];
        }
    transform2d(field.data(), m, -1, 1.0);
    auto w = [&](int row, int col) { return field[std::size_t(col) * m + row]; };
    std::vector<Complex> out(sampleCount(n));
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const int pc = c + n / 2, q = r + n / 2;
            const double sign = (c + r) % 2 == 0 ? 1 : -1;
            const Complex v = 0.25 * sign * (w(q, pc) - w(q, pc - 1) + w(q - 1, pc - 1) - w(q - 1, pc));
            out[std::size_t(c) * n + r] = v * std::polar(1.0, p);
        }
    return out;
}

}  // namespace rw::reference
