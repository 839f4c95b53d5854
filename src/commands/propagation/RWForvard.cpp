// Fout = RWForvard(z,Fin)
#include "forvard.hpp"
#include "frame.hpp"

namespace {

enum { Z, FIN };

void body(rw::Call& call) {
    const double z = call.scalar(Z);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // The distance is read before the field, and forvard writes its result directly into the field
    // that newField returns.
    rw::forvard(z, in, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWForvard", nlhs, plhs, nrhs, prhs, body);
}
