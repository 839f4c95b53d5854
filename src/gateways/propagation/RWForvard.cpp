// Fout = RWForvard(z,Fin)
#include "forvard.hpp"
#include "gateway.hpp"

namespace {

// Passes z, the input, a new output field and the call's fusedMaps() to rw::forvard.
enum { Z, FIN };

void body(rw::Call& call) {
    const double z = call.scalar(Z);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::forvard(z, in, call.newField(in, rw::Samples::writtenWhole), call.fusedMaps());
}

}  // namespace

RW_GATEWAY(RWForvard, body)
