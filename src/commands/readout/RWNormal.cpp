// [Fout,NC] = RWNormal(Fin)
#include "frame.hpp"
#include "normal.hpp"

namespace {

enum { FIN };
enum { FOUT, NC };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in);
    // The second output is a single real number, the power of the field before scaling, as
    // normalizeField returns it.
    double* nc = call.newReal(NC, 1, 1);
    *nc = rw::normalizeField(in, out);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWNormal", nlhs, plhs, nrhs, prhs, body);
}
