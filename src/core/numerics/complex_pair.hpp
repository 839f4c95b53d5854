// Complex arithmetic on pairs of doubles, passed and returned by value. The quotient
// follows Smith's method, so it neither overflows nor underflows where the parts of the
// divisor differ greatly in size. Host-free.
#pragma once

#include <cmath>

namespace rw {

struct ComplexPair {
    double re = 0.0;
    double im = 0.0;
};

inline ComplexPair operator+(ComplexPair a, ComplexPair b) { return {a.re + b.re, a.im + b.im}; }
inline ComplexPair operator-(ComplexPair a, ComplexPair b) { return {a.re - b.re, a.im - b.im}; }
inline ComplexPair operator*(ComplexPair a, ComplexPair b) {
    return {b.re * a.re - b.im * a.im, b.re * a.im + a.re * b.im};
}
inline ComplexPair operator*(double s, ComplexPair a) { return {s * a.re, s * a.im}; }

// (a + ib) / (c + id) by Smith's method. A zero divisor gives NaN parts.
inline ComplexPair operator/(ComplexPair x, ComplexPair y) {
    const double a = x.re, b = x.im, c = y.re, d = y.im;
    if (std::fabs(d) > std::fabs(c)) {
        const double q = c / d, s = q * c + d;
        return {(a * q + b) / s, (b * q - a) / s};
    }
    const double q = d / c, s = q * d + c;
    return {(b * q + a) / s, (b - a * q) / s};
}

// i z, exactly.
inline ComplexPair timesI(ComplexPair z) { return {-z.im, z.re}; }

// The principal square root; its branch cut is the negative real axis, where it answers
// the upper side (+i sqrt|x|) for both signs of a zero imaginary part.
ComplexPair principalSqrt(ComplexPair z);

// sin z = sin x cosh y + i cos x sinh y and cos z = cos x cosh y - i sin x sinh y.
ComplexPair sine(ComplexPair z);
ComplexPair cosine(ComplexPair z);

// sin z and cos z divided by exp(|Im z|): they stay finite however large Im z grows.
struct ScaledSineCosine {
    ComplexPair sine, cosine;
    double exponent;  // |Im z|: sin z = sine * exp(exponent)
};
ScaledSineCosine scaledSineCosine(ComplexPair z);

// |z| = sqrt(Im z * Im z + Re z * Re z).
double modulus(ComplexPair z);

}  // namespace rw
