// [E,r] = RWEncircledEnergy(Fin,r,x0,y0)
#include <vector>

#include "encircled_energy.hpp"
#include "gateway.hpp"

namespace {

// Computes the energy at a set of radii about a centre, and returns the radii too when a second
// output is requested. Arguments after the field are optional, so each is read only once
// argumentsGiven shows it is there.
enum { FIN, RADII, X0, Y0 };
enum { ENERGY, RADII_OUT };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const int given = call.argumentsGiven();
    // Radii as given (an empty array, or none, asks for the default ones), with their shape.
    std::vector<double> radii;
    // Default radii go out as one row. Given radii keep their own shape, so a 3 by 2 array yields
    // 3 by 2 energies.
    std::size_t rows = 1, cols = 0;
    if (given > RADII && call.isComplex(RADII)) throw rw::Error("Radii must be real numbers.");
    const rw::RealArray asGiven =
        given > RADII ? call.realArray(RADII, "Radii must be real numbers.") : rw::RealArray{};
    if (asGiven.count() > 0) {
        radii.assign(asGiven.data, asGiven.data + asGiven.count());
        rows = asGiven.rows;
        cols = asGiven.cols;
    } else {
        radii = rw::defaultRadii(in.params);
        cols = radii.size();
    }
    const double x0 = given > X0 ? call.scalar(X0) : 0.0;
    const double y0 = given > Y0 ? call.scalar(Y0) : 0.0;
    double* energy = call.newReal(ENERGY, rows, cols);
    rw::encircledEnergy(in, radii.data(), radii.size(), x0, y0, energy);
    // The second output slot exists only if the caller asked for it.
    if (call.outputsRequested() > RADII_OUT) {
        double* r = call.newReal(RADII_OUT, rows, cols);
        for (std::size_t k = 0; k < radii.size(); ++k) r[k] = radii[k];
    }
}

}  // namespace

RW_GATEWAY(RWEncircledEnergy, body)
