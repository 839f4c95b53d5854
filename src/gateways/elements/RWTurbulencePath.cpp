// [steps,P] = RWTurbulencePath(L,Cn2,screens,seed,L0,l0,Fin[,'periodic'])
#include <cmath>
#include <limits>

#include "gateway.hpp"
#include "turbulence.hpp"
#include "turbulence_path.hpp"

namespace {

// Plans a path through turbulence and returns it as a list of steps, not as a propagated field.
// The arguments are read and checked first, then rw::turbulencePath turns length, profile, screen
// count and wavelength into a plan of distances and one r0 per screen. The loop in body writes
// that plan out as steps, and the optional second output reports its numbers. Fin serves only
// through its parameters: the wavelength shapes the plan and the size sets the edge.
enum { LENGTH, CN2, SCREENS, SEED, OUTER, INNER, FIN, OPTION };

// The absorbing edge after each propagation: RWSuperGaussAperture's amplitude
// exp(-(r/w)^16 / 2) with w = 0.45 size, that is exp(-(r/(0.47 size))^16) (Schmidt,
// Numerical Simulation of Optical Wave Propagation, 2010, section 9.5).
constexpr double kEdgeRadius = 0.45;
constexpr double kEdgeOrder = 8;

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    bool periodic = false;
    if (call.argumentsGiven() > OPTION) {
        if (!call.isText(OPTION) || call.text(OPTION) != "periodic") throw rw::Error("The option must be 'periodic'.");
        periodic = true;
    }
    const char* const notProfile = "Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns.";
    if (call.isComplex(CN2)) throw rw::Error(notProfile);
    const rw::RealArray cn2 = call.realArray(CN2, notProfile);
    // A constant Cn2 leaves z empty, and that is how the two forms differ for rw::turbulencePath.
    std::vector<double> z, c;
    if (cn2.count() == 1) {
        c.push_back(cn2.data[0]);
    } else if (cn2.cols == 2 && cn2.rows >= 2) {
        // The array is stored column by column, so with 3 rows data[0..2] are the z values and
        // data[3..5] the Cn2 values.
        z.assign(cn2.data, cn2.data + cn2.rows);
        c.assign(cn2.data + cn2.rows, cn2.data + 2 * cn2.rows);
    } else {
        throw rw::Error(notProfile);
    }
    rw::TurbulenceSpectrum scales;
    scales.r0 = 1;  // checked per screen below
    scales.outerScale = call.scalar(OUTER);
    scales.innerScale = call.scalar(INNER);
    rw::checkTurbulenceSpectrum(scales);
    const std::uint64_t seed = rw::turbulenceSeed(call.scalar(SEED));
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::checkTurbulenceField(in.params);
    const rw::TurbulencePathPlan plan = rw::turbulencePath(call.scalar(LENGTH), z, c, call.scalar(SCREENS), in.params.lambda);
    const std::size_t screens = plan.screenZ.size();
    if (double(seed) + double(screens - 1) > 9007199254740992.0)
        throw rw::Error("The seeds seed .. seed + screens - 1 must not pass 2^53.");

    std::vector<rw::StepEntry> steps;
    std::vector<double> seeds;
    auto propagate = [&](double distance) {
        steps.push_back({"RWForvard", {distance}});
        // For a size of 0.1 the edge gets w = 0.045; with 'periodic' the propagation stands alone.
        if (!periodic) steps.push_back({"RWSuperGaussAperture", {kEdgeRadius * in.params.size, kEdgeOrder, 0, 0, 1}});
    };
    for (std::size_t i = 0; i < screens; ++i) {
        propagate(plan.distance[i]);
        seeds.push_back(double(seed + i));
        // A screen whose r0 is not finite adds no step, yet its propagation and its seed stay, so
        // later screens keep their seeds: from seed 7, the third screen has 9 either way.
        if (std::isfinite(plan.screenR0[i]))
            steps.push_back({"RWTurbulence", {plan.screenR0[i], scales.outerScale, scales.innerScale, seeds.back()}});
    }
    // There is one distance more than there are screens; the last runs from the final screen to
    // the end.
    propagate(plan.distance.back());
    call.newSteps(0, steps);
    if (call.outputsRequested() > 1) {
        using E = rw::StructEntry;
        call.newStruct(1, {E::of("r0", plan.r0Plane), E::of("r0_spherical", plan.r0Spherical),
                           E::of("rytov", plan.rytovPlane), E::of("rytov_spherical", plan.rytovSpherical),
                           E::matrix("z", 1, screens, plan.screenZ), E::matrix("r0_screens", 1, screens, plan.screenR0),
                           E::matrix("seeds", 1, screens, seeds), E::matrix("distances", 1, screens + 1, plan.distance)});
    }
}

}  // namespace

RW_GATEWAY(RWTurbulencePath, body)
