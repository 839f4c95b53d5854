// Fout = RWZernikeSeries(c,R,Fin)
#include "gateway.hpp"
#include "noll_zernike.hpp"
#include "zernike_series.hpp"

namespace {

enum { C, R, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double radius = call.scalar(R);
    rw::checkNollRadius(radius);
    const char* const notVector = "c must be a real vector of coefficients (radians rms).";
    if (call.isComplex(C)) throw rw::Error(notVector);
    const rw::RealArray c = call.realArray(C, notVector);
    if (c.count() != 0 && !call.isMatrixOfSize(C, c.count(), 1) && !call.isMatrixOfSize(C, 1, c.count()))
        throw rw::Error(notVector);
    rw::checkNollCoefficients(c.data, c.count());
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::zernikeSeriesMap(in, c.data, c.count(), radius), out);
}

}  // namespace

RW_GATEWAY(RWZernikeSeries, body)
