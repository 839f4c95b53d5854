// Fout=RWGaussScreen(w,x_shift,y_shift,T,Fin)
#include "mask_gateways.hpp"

// Shape and kind are template arguments, so the caller's arguments cannot change them.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWGaussScreen", nlhs, plhs, nrhs, prhs,
                   rw::smoothBody<rw::SmoothShape::Gauss, rw::SmoothKind::Screen>);
}
