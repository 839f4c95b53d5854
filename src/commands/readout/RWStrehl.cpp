// SR = RWStrehl(Fin)
#include "frame.hpp"
#include "strehl.hpp"

namespace {

enum { FIN };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // Output position 0 holds one real number, which strehlRatio computes from the field as
    // stored.
    double* sr = call.newReal(0, 1, 1);
    *sr = rw::strehlRatio(in);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWStrehl", nlhs, plhs, nrhs, prhs, body);
}
