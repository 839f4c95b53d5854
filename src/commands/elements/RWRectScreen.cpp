// Fout=RWRectScreen(w,h,x_shift,y_shift,Phi,Fin)
#include "frame.hpp"
#include "hard_edge.hpp"

namespace {

enum { W, H, X_SHIFT, Y_SHIFT, PHI, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double w = call.scalar(W), h = call.scalar(H);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const double phi = call.scalar(PHI);
    const rw::FieldIn in = call.field(FIN);
    rw::rectangularElement(in, w, h, xShift, yShift, phi, rw::Opening::Outside, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWRectScreen", nlhs, plhs, nrhs, prhs, body);
}
