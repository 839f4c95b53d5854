// Fout = RWMultIntensity(Intens, Fin)
#include "profile_gateway.hpp"

RW_GATEWAY(RWMultIntensity, rw::profileGatewayBody<rw::ProfileEffect::MultiplyIntensity>)
