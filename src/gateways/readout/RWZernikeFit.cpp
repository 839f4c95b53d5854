// c = RWZernikeFit(J,R,Fin[,unit])
#include <algorithm>

#include "gateway.hpp"
#include "noll_zernike.hpp"
#include "zernike_fit.hpp"

namespace {

// Fits Zernike coefficients to a field and returns them as a vector, in radians or in the unit
// named by the optional last argument.
enum { J, R, FIN, UNIT };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double terms = call.scalar(J), radius = call.scalar(R);
    const int count = rw::nollTermCount(terms);
    rw::checkNollRadius(radius);
    const bool unitGiven = call.argumentsGiven() > UNIT;
    if (unitGiven && !call.isText(UNIT)) throw rw::Error("The unit must be 'radians', 'waves' or 'length'.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const double toRadians = unitGiven ? rw::nollUnitRadians(call.text(UNIT), in.params.lambda) : 1.0;
    std::vector<double> c = rw::zernikeFit(in, count, radius);
    // Dividing undoes the multiplication in RWZernikeSeries, so coefficients can go back there
    // under the same unit: with a factor of 2, a fitted 3 radians is returned as 1.5.
    if (toRadians != 1.0)
        for (double& v : c) v /= toRadians;
    std::copy(c.begin(), c.end(), call.newVector(0, c.size()));
}

}  // namespace

RW_GATEWAY(RWZernikeFit, body)
