// Fout = RWGain(Isat,gain,L,Fin)
#include "frame.hpp"
#include "gain_sheet.hpp"

namespace {

// Positions in the argument list; the order must match the call, Isat, gain, L, Fin.
enum { ISAT, GAIN, L, FIN };

void body(rw::Call& call) {
    // The field argument is checked before any value is read or the output created.
    call.checkFieldKind(FIN);
    const double saturation = call.scalar(ISAT), gain = call.scalar(GAIN);
    const double length = call.scalar(L);  // outside the scalar check: first element
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::gainSheet(in, saturation, gain, length, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWGain", nlhs, plhs, nrhs, prhs, body);
}
