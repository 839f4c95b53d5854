// [Fout,P] = RWSystem(steps,Fin,repeats)
#include <cmath>
#include <limits>

#include "gateway.hpp"
#include "system.hpp"

namespace {

// Runs a list of steps on a field, one or more times. The step list is read in full before
// runSteps begins, and it needs the input field and the repeat count, so both are read first.
enum { STEPS, FIN, REPEATS };
enum { FOUT, POWER };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const bool repeatsGiven = call.argumentsGiven() > REPEATS;
    long long repeats = 1;
    if (repeatsGiven) {
        if (call.scalar(REPEATS) != std::trunc(call.scalar(REPEATS)))
            throw rw::Error("Repeats must be a whole number.");
        repeats = call.whole(REPEATS);
        if (repeats < 1) throw rw::Error("Repeats must be at least 1.");
        if (repeats > std::numeric_limits<int>::max()) throw rw::Error("Repeats must be at most 2147483647.");
    }
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const std::vector<rw::system::Step> steps = rw::system::readSteps(call, STEPS, in, repeats);
    // P comes with the repeats, or in Octave whenever it is asked for (the power after the
    // one run); a Python call with two arguments returns the field alone.
    double* power = (repeatsGiven || call.callerCountsOutputs()) && call.outputsRequested() > 1
                        ? call.newVector(POWER, std::size_t(repeats))
                        : nullptr;
    rw::system::runSteps(steps, in, repeats, call, power);
}

}  // namespace

RW_GATEWAY(RWSystem, body)
