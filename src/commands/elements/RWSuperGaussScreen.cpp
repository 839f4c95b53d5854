// Fout=RWSuperGaussScreen(w,n,x_shift,y_shift,T,Fin)
#include "mask_gateways.hpp"

// Shares the Screen kind with RWGaussScreen; the SuperGauss shape adds the argument n.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWSuperGaussScreen", nlhs, plhs, nrhs, prhs,
                   rw::smoothBody<rw::SmoothShape::SuperGauss, rw::SmoothKind::Screen>);
}
