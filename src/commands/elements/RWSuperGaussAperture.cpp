// Fout=RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin)
#include "mask_gateways.hpp"

// Shares the SuperGauss shape with RWSuperGaussScreen; only the kind, Aperture instead of Screen,
// differs.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWSuperGaussAperture", nlhs, plhs, nrhs, prhs,
                   rw::smoothBody<rw::SmoothShape::SuperGauss, rw::SmoothKind::Aperture>);
}
