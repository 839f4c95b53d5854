// PhaseOut = RWPhaseUnwrap(K,PhaseIn)
#include "gateway.hpp"
#include "phase_unwrap.hpp"

namespace {

enum { K, PHASE_IN };

void body(rw::Call& call) {
    if (call.isComplex(PHASE_IN)) throw rw::Error("Input phase array must have real elements.");
    const double k = call.scalar(K);
    // Any numeric or logical class, full or sparse, is read as doubles.
    const rw::RealArray phase =
        call.realArray(PHASE_IN, "Input phase array must be a numeric array.");
    if (!call.isMatrixOfSize(PHASE_IN, phase.rows, phase.rows))
        throw rw::Error("Input phase array must be square.");
    rw::phaseUnwrap(phase.data, phase.rows, k, call.newReal(0, phase.rows, phase.rows));
}

}  // namespace

RW_GATEWAY(RWPhaseUnwrap, body)
