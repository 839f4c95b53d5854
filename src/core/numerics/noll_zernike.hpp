// Zernike terms in Noll's indexing and normalisation (J. Opt. Soc. Am. 66, 207, 1976):
// j = 1 piston, 2 and 3 tilts, 4 defocus, 5 and 6 astigmatism, ...; within a radial
// order n the smaller |m| first, cos(|m| theta) for even j and sin(|m| theta) for odd j
// where m != 0; each term of unit rms over the unit disc:
//   Z_j = sqrt((n + 1) (2 - delta_m0)) Q_n^|m|(rho) {cos, sin}(|m| theta).
// Host-free.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rw {

// Most terms a series or a fit may hold (radial orders up to 44).
inline constexpr int kMaxNollTerms = 1000;

// The checks of the commands that take Noll's terms: a radius that is positive and
// finite; at most kMaxNollTerms coefficients, each finite; a number of terms J that is
// a whole number from 1 to kMaxNollTerms (returned as an int).
void checkNollRadius(double radius);
void checkNollCoefficients(const double* c, std::size_t count);
int nollTermCount(double terms);

// Radians of phase per unit of a coefficient given in `unit`: "radians" 1, "waves" 2 pi,
// "length" (of wavefront, the grid's length unit) 2 pi / lambda. Throws rw::Error for
// another unit, or for "length" with a wavelength that is not positive and finite.
double nollUnitRadians(const std::string& unit, double lambda);

// The orders of Noll's term j >= 1, m signed as RWZernike takes it (sin for m > 0, cos
// for m <= 0): odd j with |m| > 0 gives m = |m|, even j gives m = -|m|.
struct ZernikeOrders {
    int n;
    int m;
};
ZernikeOrders nollOrders(int j);

// sqrt((n + 1) (2 - delta_m0)): Noll's Z_j is this factor times RWZernike's term.
double nollFactor(ZernikeOrders orders);

// The first `terms` of Noll's terms (at most kMaxNollTerms), evaluated at points (u, v)
// of the plane in units of the disc's radius (u along x, v along y, theta from the x
// axis towards y). Evaluation keeps its scratch on the stack, so one basis serves every
// thread at once.
class NollBasis {
public:
    explicit NollBasis(int terms);
    int terms() const { return int(orders_.size()); }

    // z[j - 1] = Z_j(u, v) for j = 1 .. terms.
    void evaluate(double u, double v, double* z) const;
    // sum over j of c[j - 1] Z_j(u, v), in the order of j.
    double series(const double* c, double u, double v) const;

private:
    std::vector<ZernikeOrders> orders_;
    std::vector<double> factors_;
    std::vector<int> lastK_;        // per |m|: the largest k = (n - |m|) / 2 needed
    std::vector<int> radialStart_;  // per |m|: where its radial values start
};

}  // namespace rw
