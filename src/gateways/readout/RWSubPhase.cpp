// Fout = RWSubPhase(Phase, Fin)
#include "profile_gateway.hpp"

RW_GATEWAY(RWSubPhase, rw::profileGatewayBody<rw::ProfileEffect::SubstitutePhase>)
