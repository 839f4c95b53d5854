#include "fresnel_integrals.hpp"

#include <cmath>

namespace rw {
namespace {

// Rational approximations, coefficients from the highest power down. The power series
// pair serves x^2 < 2.5625; the auxiliary functions f and g serve larger x.
constexpr double kPS[] = {-2991.8191940101983, 708840.0452577386, -62974148.62058625,
                          2548908805.7337637, -44297951805.96978, 318016297876.5678};
constexpr double kQS[] = {281.3762688899943, 45584.78108065326, 5173438.887700964,
                          419320245.8981112, 22441179564.534092, 607366389490.0846};
constexpr double kPC[] = {-4.9884311457357354e-08, 9.504280628298596e-06, -0.0006451914356839651,
                          0.018884331939670384, -0.20552590095501388, 1.0};
constexpr double kQC[] = {3.99982968972496e-12, 9.154392157746574e-10, 1.2500186247959882e-07,
                          1.2226278902417902e-05, 0.0008680295429417843, 0.04121420907221998,
                          1.0};
constexpr double kPF[] = {0.4215435550436775, 0.1434079197807589, 0.011522095507358577,
                          0.000345017939782574, 4.6361374928786735e-06, 3.055689837902576e-08,
                          1.0230451416490724e-10, 1.7201074326816183e-13, 1.3428327623306275e-16,
                          3.763297112699879e-20};
constexpr double kQF[] = {0.7515863983533789, 0.11688892585919138, 0.0064405152650885865,
                          0.00015593440916415301, 1.8462756734893055e-06, 1.1269922476399903e-08,
                          3.6014002958937136e-11, 5.887545336215784e-14, 4.5200143407412973e-17,
                          1.2544323709001127e-20};
constexpr double kPG[] = {0.5044420736433832, 0.1971028335255234, 0.018764858409257526,
                          0.0006840793809153931, 1.1513882611188428e-05, 9.828524436884223e-08,
                          4.4534441586175015e-10, 1.0826804113902088e-12, 1.375554606332618e-15,
                          8.363544356306774e-19, 1.8695871016278324e-22};
constexpr double kQG[] = {1.4749575992512833, 0.33774898912002, 0.02536037414203388,
                          0.0008146791071843061, 1.2754507566772912e-05, 1.0431458965757199e-07,
                          4.6068072814652043e-10, 1.1027321506624028e-12, 1.3879653125957886e-15,
                          8.391588162831187e-19, 1.8695871016278324e-22};

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSeriesLimitSquared = 2.5625;
// Beyond this, 1/(pi x) is below half an ulp of 1/2 and both integrals round to 1/2.
constexpr double kRoundsToHalf = 1e16;

// The evaluation runs in long double (64-bit mantissa on x86-64): the rational forms
// chain a dozen roundings, which in double cost up to 6 ulps; with the extra bits the
// result is the approximation rounded once. Where long double is double the results
// are the plain double evaluation.
using Wide = long double;

// c[0] v^n + c[1] v^(n-1) + ... + c[n]
template <int Count>
Wide polynomial(Wide v, const double (&c)[Count]) {
    Wide r = c[0];
    for (int k = 1; k < Count; ++k) r = r * v + c[k];
    return r;
}

// v^n + c[0] v^(n-1) + ... + c[n-1]: the leading 1 is not stored.
template <int Count>
Wide monicPolynomial(Wide v, const double (&c)[Count]) {
    Wide r = v + c[0];
    for (int k = 1; k < Count; ++k) r = r * v + c[k];
    return r;
}

// sin and cos of (pi/2) x^2 with the argument reduced exactly: x^2 is split into a
// double and its rounding error, the double is reduced modulo 4 without error, so the
// phase stays exact to the last bit even where x^2 is large. Evaluating the phase as
// written loses about x^2 ulps, which shows from x of a few onwards.
void sinCosHalfPiSquare(double x, Wide& sine, Wide& cosine) {
    const double hi = x * x;
    const double lo = std::fma(x, x, -hi);
    const double reduced = std::fmod(hi, 4.0);        // exact, in [0, 4)
    const double quadrant = std::nearbyint(reduced);  // 0 .. 4
    const Wide frac = Wide(reduced - quadrant) + lo;  // reduced - quadrant is exact
    const Wide angle = Wide(kHalfPi) * frac;          // |angle| <= pi/4 + tiny
    const Wide s = std::sin(angle), c = std::cos(angle);
    switch (static_cast<int>(quadrant) & 3) {
        case 0: sine = s; cosine = c; break;
        case 1: sine = c; cosine = -s; break;
        case 2: sine = -s; cosine = -c; break;
        default: sine = -c; cosine = s; break;
    }
}

}  // namespace

void fresnelIntegrals(double a, double& s, double& c) {
    const double x = std::fabs(a);
    const double x2 = x * x;
    Wide ss, cc;
    if (x2 < kSeriesLimitSquared) {
        const Wide wx = x, wx2 = wx * wx, t = wx2 * wx2;
        ss = wx * wx2 * polynomial(t, kPS) / monicPolynomial(t, kQS);
        cc = wx * polynomial(t, kPC) / polynomial(t, kQC);
    } else if (std::isnan(x)) {
        s = c = x;
        return;
    } else if (x > kRoundsToHalf) {
        ss = cc = 0.5;
    } else {
        const Wide wx = x, t = Wide(kPi) * (wx * wx);
        const Wide u = 1 / (t * t);
        const Wide f = 1 - u * polynomial(u, kPF) / monicPolynomial(u, kQF);
        const Wide g = (1 / t) * polynomial(u, kPG) / monicPolynomial(u, kQG);
        Wide sine, cosine;
        sinCosHalfPiSquare(x, sine, cosine);
        const Wide px = Wide(kPi) * wx;
        cc = 0.5 + (f * sine - g * cosine) / px;
        ss = 0.5 - (f * cosine + g * sine) / px;
    }
    if (a < 0) {
        ss = -ss;
        cc = -cc;
    }
    s = double(ss);
    c = double(cc);
}

}  // namespace rw
