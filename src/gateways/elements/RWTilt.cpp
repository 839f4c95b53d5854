// Fout=RWTilt(tx,ty,Fin)
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Applies the map that tiltMap builds from tx and ty to the input field.
enum { TX, TY, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double tx = call.scalar(TX), ty = call.scalar(TY);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // The output takes its grid size and parameters from the input.
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::tiltMap(in, tx, ty), out);
}

}  // namespace

RW_GATEWAY(RWTilt, body)
