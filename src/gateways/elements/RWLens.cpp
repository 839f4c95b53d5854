// Fout=RWLens(f,x_shift,y_shift,Fin)
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Applies the map that lensMap builds from f and two shifts.
enum { F, X_SHIFT, Y_SHIFT, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double f = call.scalar(F);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    // Adds the size check to the kind check above; a real field's samples stay real.
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::lensMap(in, f, xShift, yShift), out);
}

}  // namespace

RW_GATEWAY(RWLens, body)
