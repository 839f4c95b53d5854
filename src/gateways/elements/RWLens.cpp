// Fout=RWLens(f,x_shift,y_shift,Fin)
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Reads a focal value and two shifts, then has the thin-phase lens routine write its result into a
// new field made from the input.
enum { F, X_SHIFT, Y_SHIFT, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double f = call.scalar(F);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::lens(in, f, xShift, yShift, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWLens, body)
