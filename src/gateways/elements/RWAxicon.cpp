// Fout = RWAxicon(phi,n1,x_shift,y_shift,Fin)
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Builds a sample map from phi, n1 and two shifts and applies it to the input field.
enum { PHI, N1, X_SHIFT, Y_SHIFT, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double phi = call.scalar(PHI), n1 = call.scalar(N1);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // The samples may arrive unfilled, so the map has to write every one.
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::axiconMap(in, phi, n1, xShift, yShift), out);
}

}  // namespace

RW_GATEWAY(RWAxicon, body)
