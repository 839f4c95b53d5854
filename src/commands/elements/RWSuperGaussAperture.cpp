// Fout=RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin)
#include "frame.hpp"
#include "smooth_amplitude.hpp"

namespace {

enum { W, POWER, X_SHIFT, Y_SHIFT, R, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    rw::SmoothElement element{rw::SmoothShape::SuperGauss, rw::SmoothKind::Aperture};
    element.w = call.scalar(W);
    element.power = call.scalar(POWER);
    element.xShift = call.scalar(X_SHIFT);
    element.yShift = call.scalar(Y_SHIFT);
    element.centre = call.scalar(R);
    const rw::FieldIn in = call.field(FIN);
    rw::smoothElement(in, element, call.newField(in));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWSuperGaussAperture", nlhs, plhs, nrhs, prhs, body);
}
