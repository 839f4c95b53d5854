// Fout = RWCircAperture(R,x_shift,y_shift,Fin)
#include "mask_gateways.hpp"

// Differs from RWCircScreen only in the template argument: Inside here, Outside there, with
// circularBody shared.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWCircAperture", nlhs, plhs, nrhs, prhs,
                   rw::circularBody<rw::Opening::Inside>);
}
