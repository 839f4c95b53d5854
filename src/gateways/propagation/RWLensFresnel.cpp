// Fout = RWLensFresnel(f,z,Fin)
#include "gateway.hpp"
#include "lens_fresnel.hpp"

namespace {

// Propagates a field through a lens over a positive distance with lensFresnel.
enum { F, Z, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double f = call.scalar(F), z = call.scalar(Z);
    // The negated comparison also refuses NaN, which z <= 0 would let through.
    if (!(z > 0)) throw rw::Error("2nd argument must be larger than zero.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::lensFresnel(f, z, in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWLensFresnel, body)
