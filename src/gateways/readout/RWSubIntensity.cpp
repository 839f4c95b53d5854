// Fout = RWSubIntensity(Intensity, Fin)
#include "profile_gateway.hpp"

RW_GATEWAY(RWSubIntensity, rw::profileGatewayBody<rw::ProfileEffect::SubstituteIntensity>)
