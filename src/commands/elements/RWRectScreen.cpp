// Fout=RWRectScreen(w,h,x_shift,y_shift,Phi,Fin)
#include "mask_gateways.hpp"

// The opening is fixed here at compile time; callers supply only the listed arguments.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWRectScreen", nlhs, plhs, nrhs, prhs,
                   rw::rectangularBody<rw::Opening::Outside>);
}
