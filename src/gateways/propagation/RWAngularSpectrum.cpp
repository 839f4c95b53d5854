// Fout = RWAngularSpectrum(z,Fin)
#include "angular_spectrum.hpp"
#include "gateway.hpp"

namespace {

// Reads z and the field, and lets rw::angularSpectrum write its result straight into a new field.
enum { Z, FIN };

void body(rw::Call& call) {
    const double z = call.scalar(Z);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::angularSpectrum(z, in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWAngularSpectrum, body)
