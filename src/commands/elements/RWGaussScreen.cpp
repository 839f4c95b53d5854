// Fout=RWGaussScreen(w,x_shift,y_shift,T,Fin)
#include "frame.hpp"
#include "smooth_amplitude.hpp"

namespace {

enum { W, X_SHIFT, Y_SHIFT, T, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    rw::SmoothElement element{rw::SmoothShape::Gauss, rw::SmoothKind::Screen};
    element.w = call.scalar(W);
    element.power = 1;
    element.xShift = call.scalar(X_SHIFT);
    element.yShift = call.scalar(Y_SHIFT);
    element.centre = call.scalar(T);
    const rw::FieldIn in = call.field(FIN);
    rw::smoothElement(in, element, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWGaussScreen", nlhs, plhs, nrhs, prhs, body);
}
