// Fout = RWSubIntensity(Intensity, Fin)
#include "profile_gateway.hpp"

// The effect is fixed at compile time as a template argument, so this command only adds its name.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    rw::runGateway("RWSubIntensity", nlhs, plhs, nrhs, prhs,
                   rw::profileGatewayBody<rw::ProfileEffect::SubstituteIntensity>);
}
