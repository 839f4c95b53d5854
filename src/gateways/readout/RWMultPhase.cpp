// Fout = RWMultPhase(Phase, Fin)
#include "profile_gateway.hpp"

RW_GATEWAY(RWMultPhase, rw::profileGatewayBody<rw::ProfileEffect::MultiplyPhase>)
