// Fout = RWCircScreen(R,x_shift,y_shift,Fin)
#include "frame.hpp"
#include "hard_edge.hpp"

namespace {

enum { RADIUS, X_SHIFT, Y_SHIFT, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double radius = call.scalar(RADIUS);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const rw::FieldIn in = call.field(FIN);
    rw::circularElement(in, radius, xShift, yShift, rw::Opening::Outside, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWCircScreen", nlhs, plhs, nrhs, prhs, body);
}
