// sin and cos of one angle together, inline: the reduction by pi/2 in two parts
// (Cody and Waite) and the kernels of fdlibm on [-pi/4, pi/4], within about an ulp of
// the C library's for |x| < 2^20 pi/2 (beyond it, the C library itself). Several times
// faster than a call of sincos in the loops that take one per sample. Host-free.
#pragma once

#include <cmath>

namespace rw {

struct SinCos {
    double sin, cos;
};

namespace sin_cos_detail {

constexpr double kLimit = 1647099.3291652855;  // 2^20 pi/2

// The reduction and the kernels, without a branch (random phases would mispredict one):
// for |x| < kLimit.
inline void reduced(double x, double& sinOut, double& cosOut) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kPiOver2High = 1.57079632673412561417e+00;  // 33 bits: k * it is exact
    constexpr double kPiOver2Low = 6.07710050650619224932e-11;
    // Round to nearest by adding and taking away 1.5 * 2^52 (exact for |x| < 2^51): inline,
    // where nearbyint is a call.
    constexpr double kRound = 6755399441055744.0;
    const double k = (x * kTwoOverPi + kRound) - kRound;
    const double r = (x - k * kPiOver2High) - k * kPiOver2Low;
    const double z = r * r;
    const double s = r + r * z * (-1.66666666666666324348e-01 +
                                  z * (8.33333333332248946124e-03 +
                                       z * (-1.98412698298579493134e-04 +
                                            z * (2.75573137070700676789e-06 +
                                                 z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double c = 1.0 - 0.5 * z +
                     z * z * (4.16666666666666019037e-02 +
                              z * (-1.38888888888741095749e-03 +
                                   z * (2.48015872894767294178e-05 +
                                        z * (-2.75573143513906633035e-07 +
                                             z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    // sin and cos of r turned by q quarter turns.
    const int q = int(k) & 3;
    const double sinOfQuadrant = (q & 1) ? c : s, cosOfQuadrant = (q & 1) ? s : c;
    sinOut = (q & 2) ? -sinOfQuadrant : sinOfQuadrant;
    cosOut = ((q + 1) & 2) ? -cosOfQuadrant : cosOfQuadrant;
}

}  // namespace sin_cos_detail

inline SinCos sinCos(double x) {
    if (!(std::abs(x) < sin_cos_detail::kLimit)) return {std::sin(x), std::cos(x)};
    SinCos r;
    sin_cos_detail::reduced(x, r.sin, r.cos);
    return r;
}

// sinCos of `count` angles at once, in a loop the compiler vectorises; the same bits as
// sinCos of each.
inline void sinCosOf(const double* __restrict x, double* __restrict sinOut, double* __restrict cosOut, int count) {
    bool inRange = true;
    for (int i = 0; i < count; ++i) inRange &= std::abs(x[i]) < sin_cos_detail::kLimit;
    if (!inRange) {
        for (int i = 0; i < count; ++i) {
            const SinCos r = sinCos(x[i]);
            sinOut[i] = r.sin;
            cosOut[i] = r.cos;
        }
        return;
    }
    for (int i = 0; i < count; ++i) sin_cos_detail::reduced(x[i], sinOut[i], cosOut[i]);
}

}  // namespace rw
