// Fout=RWFieldFFT(Dir,Fin)
#include "field_fft.hpp"
#include "frame.hpp"

namespace {

enum { DIR, FIN };

void body(rw::Call& call) {
    const double dir = call.scalar(DIR);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // Checked before newField is called, so a direction other than 1 or -1 throws before an output
    // is requested; fieldFFT repeats the check itself.
    rw::checkTransformDirection(dir);
    rw::fieldFFT(dir, in, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWFieldFFT", nlhs, plhs, nrhs, prhs, body);
}
