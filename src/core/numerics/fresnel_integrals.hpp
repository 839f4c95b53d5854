// Fresnel integrals S(x) = integral from 0 to x of sin(pi t^2 / 2) dt and
// C(x) = integral from 0 to x of cos(pi t^2 / 2) dt, to double precision on the whole
// real line. Host-free, no state, no allocation.
#pragma once

#include <complex>

namespace rw {

// Stores S(x) through `s` and C(x) through `c`. Odd in x; S(+-Inf) = C(+-Inf) = +-1/2;
// NaN gives NaN.
void fresnelIntegrals(double x, double& s, double& c);

// F(x) = C(x) + i S(x), the form the propagation kernels use.
inline std::complex<double> fresnelF(double x) {
    double s, c;
    fresnelIntegrals(x, s, c);
    return {c, s};
}

}  // namespace rw
