// Fout=RWFieldFFT(Dir,Fin)
#include "field_fft.hpp"
#include "gateway.hpp"

namespace {

// Transforms a field in the direction given by a scalar.
enum { DIR, FIN };

void body(rw::Call& call) {
    const double dir = call.scalar(DIR);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // The direction is checked before the output field is created.
    rw::checkTransformDirection(dir);
    rw::fieldFFT(dir, in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWFieldFFT, body)
