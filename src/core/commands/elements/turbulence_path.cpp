/*
 * Plans a path through turbulence: checks the inputs, cuts the length into equal slabs and gives
 * each slab's screen the r0 of its own integrated Cn^2. The same integrator then runs over the
 * whole path, with a different weight for each plane or spherical figure. A constant and a sampled
 * profile share one interpolating object, so everything after the checks is the same for both.
 */
#include "turbulence_path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error.hpp"
#include "gauss_legendre.hpp"

namespace rw {
namespace {

// Cn^2 at z: the constant, or the profile linear between its samples.
class Profile {
public:
    // Keeps references, so both vectors must outlive the object.
    Profile(const std::vector<double>& z, const std::vector<double>& c) : z_(z), c_(c) {}
    double operator()(double z) const {
        if (z_.empty()) return c_[0];
        if (z <= z_.front()) return c_.front();
        if (z >= z_.back()) return c_.back();
        // The returns above leave z strictly between the end samples, so i and i + 1 both exist.
        // With samples at 0, 10, 30 and z = 15, upper_bound finds 30, i is 1 and t is 0.25.
        const std::size_t i = std::size_t(std::upper_bound(z_.begin(), z_.end(), z) - z_.begin()) - 1;
        const double t = (z - z_[i]) / (z_[i + 1] - z_[i]);
        return c_[i] + t * (c_[i + 1] - c_[i]);
    }
    // int_a^b Cn^2(z) g(z) dz, in pieces between the samples (where the profile bends).
    template <class G>
    double integrate(double a, double b, const GaussLegendre& rule, G&& g) const {
        std::vector<double> edges{a};
        // Strict comparisons leave out samples at a or b, which would only add pieces of zero
        // length.
        for (double z : z_)
            if (z > a && z < b) edges.push_back(z);
        edges.push_back(b);
        double sum = 0;
        for (std::size_t i = 0; i + 1 < edges.size(); ++i)
            sum += rule.integrate(edges[i], edges[i + 1], [&](double z) { return (*this)(z) * g(z); });
        return sum;
    }

private:
    const std::vector<double>& z_;
    const std::vector<double>& c_;
};

double r0Of(double k, double integral) {
    return integral > 0 ? std::pow(0.423 * k * k * integral, -3.0 / 5.0) : std::numeric_limits<double>::infinity();
}

}  // namespace

TurbulencePathPlan turbulencePath(double length, const std::vector<double>& profileZ, const std::vector<double>& cn2,
                                  double screens, double lambda) {
    if (!(length > 0) || !std::isfinite(length)) throw Error("L must be a positive, finite path length.");
    // The negated range refuses NaN too, and its upper bound keeps the conversion to int in range.
    if (!(screens >= 1 && screens <= 10000) || screens != std::floor(screens))
        throw Error("The number of screens must be a whole number from 1 to 10000.");
    if (!(lambda > 0) || !std::isfinite(lambda)) throw Error("The field's wavelength must be positive and finite.");
    if (profileZ.empty()) {
        if (cn2.size() != 1 || !(cn2[0] >= 0) || !std::isfinite(cn2[0]))
            throw Error("Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns.");
    } else {
        for (std::size_t i = 0; i < cn2.size(); ++i) {
            // Strict increase keeps the divisor of the interpolation above zero.
            if (!std::isfinite(profileZ[i]) || (i > 0 && !(profileZ[i] > profileZ[i - 1])))
                throw Error("The z of a Cn2 profile must be finite and increasing.");
            if (!(cn2[i] >= 0) || !std::isfinite(cn2[i])) throw Error("The Cn2 of a profile must be finite and >= 0.");
        }
    }
    const Profile profile(profileZ, cn2);
    const GaussLegendre rule(64);
    const int m = int(screens);
    const double k = 6.283185307179586 / lambda, slab = length / m;
    TurbulencePathPlan plan;
    for (int i = 0; i < m; ++i) {
        // For a length of 100 and 4 screens the slab is 25: screens at 12.5, 37.5, 62.5 and 87.5,
        // distances 12.5, 25, 25, 25 and 12.5, one more than the screens and adding up to the
        // length.
        plan.screenZ.push_back((i + 0.5) * slab);
        plan.screenR0.push_back(r0Of(k, profile.integrate(i * slab, (i + 1) * slab, rule, [](double) { return 1.0; })));
        plan.distance.push_back(i == 0 ? 0.5 * slab : slab);
    }
    plan.distance.push_back(0.5 * slab);
    const double L = length, k76 = std::pow(k, 7.0 / 6.0);
    plan.r0Plane = r0Of(k, profile.integrate(0, L, rule, [](double) { return 1.0; }));
    // The weight is 0 at the source and 1 at the receiver. For a constant Cn^2 it integrates to
    // 3/8 L, which makes this r0 about 1.8 times the plane wave's.
    plan.r0Spherical = r0Of(k, profile.integrate(0, L, rule, [L](double z) { return std::pow(z / L, 5.0 / 3.0); }));
    plan.rytovPlane = 2.25 * k76 * profile.integrate(0, L, rule, [L](double z) { return std::pow(L - z, 5.0 / 6.0); });
    plan.rytovSpherical = 2.25 * k76 * profile.integrate(0, L, rule, [L](double z) {
        return std::pow(z / L, 5.0 / 6.0) * std::pow(L - z, 5.0 / 6.0);
    });
    return plan;
}

}  // namespace rw
