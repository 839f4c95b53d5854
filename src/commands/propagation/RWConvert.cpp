// Fout = RWConvert(Fin)
#include "convert.hpp"
#include "frame.hpp"

namespace {

enum { FIN };

void body(rw::Call& call) {
    // The kind check comes before the field is read, and the converter writes straight into the
    // field returned by newField.
    call.checkFieldKind(FIN);
    const rw::FieldIn in = call.field(FIN);
    rw::convertToNormal(in, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWConvert", nlhs, plhs, nrhs, prhs, body);
}
