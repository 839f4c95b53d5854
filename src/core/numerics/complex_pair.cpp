/*
 * Square roots, sines, cosines and moduli of complex numbers, worked out in real arithmetic on the
 * two parts, with no state kept between calls.
 */
#include "complex_pair.hpp"

namespace rw {

ComplexPair principalSqrt(ComplexPair z) {
    const double x = z.re, y = z.im;
    // Zero would make q below 0 / 0.
    if (x == 0.0 && y == 0.0) return {0.0, 0.0};
    const double ax = std::fabs(x), ay = std::fabs(y);
    double w;
    // Dividing by the larger part keeps q at most 1, so q * q cannot overflow; either branch gives
    // w = sqrt((|x| + |z|) / 2). For 3 + 4i, q = 0.75 and w = 2, so the root is 2 + i.
    if (ax >= ay) {
        const double q = ay / ax;
        w = std::sqrt(ax) * std::sqrt(0.5 * (1.0 + std::sqrt(1.0 + q * q)));
    } else {
        const double q = ax / ay;
        w = std::sqrt(ay) * std::sqrt(0.5 * (q + std::sqrt(1.0 + q * q)));
    }
    if (x >= 0.0) return {w, y / (2.0 * w)};
    // v takes the sign of y, which keeps the real part from being negative: -3 + 4i gives 1 + 2i.
    const double v = y >= 0.0 ? w : -w;
    return {y / (2.0 * v), v};
}

ComplexPair sine(ComplexPair z) {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

ComplexPair cosine(ComplexPair z) {
    return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

ScaledSineCosine scaledSineCosine(ComplexPair z) {
    // cosh y / e^|y| = (1 + e^-2|y|) / 2 and sinh y / e^|y| = -sign(y) expm1(-2|y|) / 2;
    // expm1 keeps small |y| exact.
    const double ay = std::fabs(z.im);
    const double coshScaled = 0.5 * (1.0 + std::exp(-2.0 * ay));
    // The magnitude lies between 0 and 0.5, so copysign alone decides the sign.
    const double sinhScaled = std::copysign(-0.5 * std::expm1(-2.0 * ay), z.im);
    const double s = std::sin(z.re), c = std::cos(z.re);
    return {{s * coshScaled, c * sinhScaled}, {c * coshScaled, -(s * sinhScaled)}, ay};
}

double modulus(ComplexPair z) { return std::sqrt(z.im * z.im + z.re * z.re); }

}  // namespace rw
