// Phase = RWPhase(Fin)
#include "frame.hpp"
#include "phase.hpp"

namespace {

enum { FIN };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // The result is a real n by n array in output position 0, not a field, so no grid parameters
    // go with it.
    rw::phase(in, call.newReal(0, in.n, in.n));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWPhase", nlhs, plhs, nrhs, prhs, body);
}
