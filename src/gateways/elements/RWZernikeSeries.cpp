// Fout = RWZernikeSeries(c,R,Fin[,unit])
#include <vector>

#include "gateway.hpp"
#include "noll_zernike.hpp"
#include "zernike_series.hpp"

namespace {

// Applies a sum of Zernike terms, given as a vector of coefficients, to the input field. The
// coefficients are checked as given, copied, brought to radians and checked again before the
// output field is made. Fin must be read before the conversion, which needs its wavelength.
enum { C, R, FIN, UNIT };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double radius = call.scalar(R);
    rw::checkNollRadius(radius);
    const char* const notVector = "c must be a real vector of coefficients (radians rms).";
    if (call.isComplex(C)) throw rw::Error(notVector);
    const rw::RealArray c = call.realArray(C, notVector);
    // An empty array skips the shape test, so an empty one of whatever shape goes on as a series
    // of no terms.
    if (c.count() != 0 && !call.isMatrixOfSize(C, c.count(), 1) && !call.isMatrixOfSize(C, 1, c.count()))
        throw rw::Error(notVector);
    rw::checkNollCoefficients(c.data, c.count());
    const bool unitGiven = call.argumentsGiven() > UNIT;
    if (unitGiven && !call.isText(UNIT)) throw rw::Error("The unit must be 'radians', 'waves' or 'length'.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // Coefficients in another unit become radians; in radians they are used as given.
    const double toRadians = unitGiven ? rw::nollUnitRadians(call.text(UNIT), in.params.lambda) : 1.0;
    std::vector<double> radians(c.data, c.data + c.count());
    if (toRadians != 1.0)
        for (double& v : radians) v *= toRadians;
    // The scaling may have changed the values that the first check saw.
    rw::checkNollCoefficients(radians.data(), radians.size());
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::zernikeSeriesMap(in, radians.data(), radians.size(), radius), out);
}

}  // namespace

RW_GATEWAY(RWZernikeSeries, body)
