// Fout = RWCircScreen(R,x_shift,y_shift,Fin)
#include "mask_gateways.hpp"

// Uses the same circularBody as RWCircAperture, with the opposite opening fixed at compile time.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWCircScreen", nlhs, plhs, nrhs, prhs,
                   rw::circularBody<rw::Opening::Outside>);
}
