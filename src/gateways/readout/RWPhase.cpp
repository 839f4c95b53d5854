// Phase = RWPhase(Fin)
#include "gateway.hpp"
#include "phase.hpp"

namespace {

// Returns the phase of a field as an n by n real matrix.
enum { FIN };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::phase(in, call.newReal(0, in.n, in.n));
}

}  // namespace

RW_GATEWAY(RWPhase, body)
