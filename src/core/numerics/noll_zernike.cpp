/*
 * Turns one-based term numbers into radial and azimuthal orders and evaluates the matching Zernike
 * terms at a point. The NollBasis constructor works out orders, factors and a packed table layout
 * once; evaluate then fills cosine, sine and radial tables per |m| and combines them term by term,
 * and series weights those values with coefficients.
 */
#include "noll_zernike.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "error.hpp"
#include "zernike_radial.hpp"

namespace rw {

double nollUnitRadians(const std::string& unit, double lambda) {
    constexpr double kTwoPi = 6.283185307179586;
    if (unit == "radians") return 1.0;
    if (unit == "waves") return kTwoPi;
    if (unit == "length") {
        // The negated comparison also catches NaN. Only this unit reads lambda, so the other two
        // accept whatever it holds.
        if (!(lambda > 0) || !std::isfinite(lambda)) throw Error("Wavelength must be positive and finite.");
        return kTwoPi / lambda;
    }
    throw Error("The unit must be 'radians', 'waves' or 'length'.");
}

void checkNollRadius(double radius) {
    if (!(radius > 0) || !std::isfinite(radius)) throw Error("R must be a positive, finite radius.");
}

void checkNollCoefficients(const double* c, std::size_t count) {
    if (count > std::size_t(kMaxNollTerms)) throw Error("c may hold at most 1000 coefficients.");
    for (std::size_t j = 0; j < count; ++j)
        if (!std::isfinite(c[j])) throw Error("c must hold finite coefficients.");
}

int nollTermCount(double terms) {
    // NaN fails the range test, and the range is settled before the cast to int below; 2.5 passes
    // the range but not the floor test.
    if (!(terms >= 1 && terms <= kMaxNollTerms) || terms != std::floor(terms))
        throw Error("J must be a whole number of terms from 1 to 1000.");
    return int(terms);
}

ZernikeOrders nollOrders(int j) {
    // Radial order n: the terms of orders below n number n (n + 1) / 2.
    int n = 0;
    while ((n + 1) * (n + 2) / 2 < j) ++n;
    // For j = 8, n is 3 and k = 8 - 6 - 1 = 1, so |m| is 1 and the even j makes m = -1.
    const int k = j - n * (n + 1) / 2 - 1;  // 0 .. n within the order
    // |m| runs 0, 2, 2, 4, 4, ... for even n and 1, 1, 3, 3, ... for odd n.
    const int a = n % 2 == 0 ? 2 * ((k + 1) / 2) : 2 * (k / 2) + 1;
    if (a == 0) return {n, 0};
    return {n, j % 2 == 0 ? -a : a};
}

double nollFactor(ZernikeOrders orders) {
    return std::sqrt((orders.n + 1.0) * (orders.m == 0 ? 1.0 : 2.0));
}

namespace {
// Radial orders up to 44 hold kMaxNollTerms terms: |m| up to 44, at most one radial
// value per term.
constexpr std::size_t kMostAzimuthalOrders = 45;
}  // namespace

NollBasis::NollBasis(int terms) {
    int radialCount = 0;
    for (int j = 1; j <= std::min(terms, kMaxNollTerms); ++j) {
        const ZernikeOrders o = nollOrders(j);
        orders_.push_back(o);
        factors_.push_back(nollFactor(o));
        const int a = std::abs(o.m);
        // A new |m| starts at -1, meaning no radial values yet, so it would take no room in the
        // packed table. Four terms give lastK_ = {1, 0} and radialStart_ = {0, 2}.
        if (int(lastK_.size()) <= a) lastK_.resize(a + 1, -1);
        lastK_[a] = std::max(lastK_[a], (o.n - a) / 2);
    }
    for (int last : lastK_) {
        radialStart_.push_back(radialCount);
        radialCount += last + 1;
    }
}

void NollBasis::evaluate(double u, double v, double* z) const {
    double radial[kMaxNollTerms], cosines[kMostAzimuthalOrders], sines[kMostAzimuthalOrders];
    const double rho = std::sqrt(u * u + v * v);
    // cos(a theta) + i sin(a theta) as powers of (u + i v) / rho; theta = 0 at the centre,
    // where every term with a > 0 vanishes anyway.
    const double c1 = rho > 0 ? u / rho : 1.0, s1 = rho > 0 ? v / rho : 0.0;
    double c = 1.0, s = 0.0;
    for (std::size_t a = 0; a < lastK_.size(); ++a) {
        cosines[a] = c;
        sines[a] = s;
        // Both updates need the old c, so the new cosine waits in nextC until s is done.
        const double nextC = c * c1 - s * s1;
        s = s * c1 + c * s1;
        c = nextC;
        if (lastK_[a] < 0) continue;
        RadialRecurrence q(int(a), rho);
        double* const out = radial + radialStart_[a];
        // Slot k holds radial order n = a + 2k, the index the final loop computes back from each
        // term's orders.
        for (int k = 0; k <= lastK_[a]; ++k) {
            if (k > 0) q.next();
            out[k] = q.value();
        }
    }
    for (std::size_t t = 0; t < orders_.size(); ++t) {
        const ZernikeOrders o = orders_[t];
        const int a = std::abs(o.m);
        const double angular = o.m > 0 ? sines[a] : cosines[a];
        z[t] = factors_[t] * radial[radialStart_[a] + (o.n - a) / 2] * angular;
    }
}

double NollBasis::series(const double* c, double u, double v) const {
    // The buffer fits because the constructor caps the basis at kMaxNollTerms; c must hold at
    // least terms() values.
    double z[kMaxNollTerms];
    evaluate(u, v, z);
    double sum = 0.0;
    for (std::size_t t = 0; t < orders_.size(); ++t) sum += c[t] * z[t];
    return sum;
}

}  // namespace rw
