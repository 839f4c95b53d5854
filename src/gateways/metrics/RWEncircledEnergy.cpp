// [E,r] = RWEncircledEnergy(Fin,r,x0,y0)
// [r,E] = RWEncircledEnergy(Fin,E,x0,y0,'radius')
#include <vector>

#include "encircled_energy.hpp"
#include "gateway.hpp"

namespace {

enum { FIN, RADII, X0, Y0, OPTION };
enum { ENERGY, RADII_OUT };

void body(rw::Call& call) {
    const int given = call.argumentsGiven();
    // The fifth argument, when given, asks for the radii of the fractions in the second.
    const bool findRadii = given > OPTION;
    if (findRadii && !(call.isText(OPTION) && call.text(OPTION) == "radius"))
        throw rw::Error("The fifth argument must be 'radius' (the radii that hold the fractions given).");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // Radii (or fractions) as given, with their shape: an empty array, or none, asks for
    // the default radii.
    const char* kind = findRadii ? "Fractions must be real numbers." : "Radii must be real numbers.";
    std::vector<double> values;
    std::size_t rows = 1, cols = 0;
    if (given > RADII && call.isComplex(RADII)) throw rw::Error(kind);
    const rw::RealArray asGiven = given > RADII ? call.realArray(RADII, kind) : rw::RealArray{};
    if (asGiven.count() > 0) {
        values.assign(asGiven.data, asGiven.data + asGiven.count());
        rows = asGiven.rows;
        cols = asGiven.cols;
    } else if (findRadii) {
        throw rw::Error("Give the fractions whose radii you want.");
    } else {
        values = rw::defaultRadii(in.params);
        cols = values.size();
    }
    const double x0 = given > X0 ? call.scalar(X0) : 0.0;
    const double y0 = given > Y0 ? call.scalar(Y0) : 0.0;
    double* first = call.newReal(ENERGY, rows, cols);
    if (findRadii)
        rw::radiiHolding(in, values.data(), values.size(), x0, y0, first);
    else
        rw::encircledEnergy(in, values.data(), values.size(), x0, y0, first);
    if (call.outputsRequested() > RADII_OUT) {
        double* second = call.newReal(RADII_OUT, rows, cols);
        for (std::size_t k = 0; k < values.size(); ++k) second[k] = values[k];
    }
}

}  // namespace

RW_GATEWAY(RWEncircledEnergy, body)
