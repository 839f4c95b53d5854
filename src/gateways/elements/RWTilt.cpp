// Fout=RWTilt(tx,ty,Fin)
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Reads two tilt scalars and has the thin-phase tilt routine write its result into a new field
// made from the input.
enum { TX, TY, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double tx = call.scalar(TX), ty = call.scalar(TY);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::tilt(in, tx, ty, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWTilt, body)
