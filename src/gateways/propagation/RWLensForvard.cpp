// Fout = RWLensForvard(f,z,Fin)
#include "gateway.hpp"
#include "spherical.hpp"

namespace {

// Reads a focal value and a distance and passes both to lensForvard, which fills a new field made
// from the input.
enum { F, Z, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double f = call.scalar(F), z = call.scalar(Z);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::lensForvard(f, z, in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWLensForvard, body)
