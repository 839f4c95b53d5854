// A system of steps run inside the core: the steps read from the host's call and checked
// all before the first one runs, then run in order on the field, repeatedly, through the
// commands' own gateway bodies (StepCall). Host-free.
#pragma once

#include <string>
#include <vector>

#include "call.hpp"
#include "step_call.hpp"

namespace rw::system {

struct Step {
    std::string command;
    const CommandInfo* info = nullptr;
    GatewayBody body = nullptr;
    std::vector<StepValue> arguments;  // the arguments before the field
};

// The steps of argument `i` of `call`, each checked as its command checks its arguments
// (counts, scalar checks, then its body's own checks up to the making of its field, on
// the grid the steps before it leave), for `repeats` runs of them on a field on the grid
// of `field`.
std::vector<Step> readSteps(Call& call, int i, const FieldIn& field, long long repeats);

// The grid (N in `n`, and the parameters) after each step, run once from the grid of
// `field`, by the steps' own check runs.
std::vector<GridParams> stepGrids(const std::vector<Step>& steps, const FieldIn& field, const Call& host);

// Where a run of steps turns back on itself: the number j of leading steps such that the
// steps in reverse order are the same operator as the steps from j + 1 round to j, every
// step being its own transpose on an unchanging grid (a fixed factor per sample, or a
// propagator whose kernel is symmetric); -1 where there is no such j, or a step is not
// its own transpose. With A the run of all the steps and P that of the first j, then
// A^T P = P A: P maps A's eigenvectors to those of A^T (reciprocity, as in a resonator's
// round trip from one mirror back to it). Of the j that serve, the one whose P runs the
// fewest propagators. The caller checks that the grid does not change.
int reflectionPoint(const std::vector<Step>& steps);

// Runs checked steps, again and again on new fields: two buffers of the core take turns
// as a step's input and output and are kept from one run to the next; the last step of a
// run writes its field where the caller's store says.
//
// Consecutive pointwise steps (apertures, screens, thin phases, gain, profiles, ...)
// run as one pass over the field, and such a run beside a propagator that takes them
// (RWForvard) goes into that propagator's first pass (the run before it) or last pass
// (a run after it that no propagator follows), all within one repeat: each element's
// own loop meets each sample in the steps' order, so the field has the bits of the steps
// run one by one.
class Runner {
public:
    // `host` is the call the steps were read from: it prints for them.
    Runner(const std::vector<Step>& steps, const Call& host);

    // Runs the steps `repeats` times on `in`; the last step's field comes from `output`.
    // With `power` non-null, power[k] is the power after repeat k: the sum of the
    // samples' |F|^2 in column-major order, times (size / N)^2. With `releaseEarly`, the
    // buffer the last step does not read is released before that step makes its field.
    void run(const FieldIn& in, long long repeats, FieldStore& output, double* power,
             bool releaseEarly = false);

private:
    // What the runner does with a step: runs it alone, holds its element for a run, or
    // hands it the runs beside it.
    enum class Role { Alone, Pointwise, TakesPointwise };
    struct Unit;
    // The stretch of steps from step s that runs as one.
    Unit unitAt(std::size_t s) const;
    // Runs it on `current` into a field from `store`.
    FieldOut runUnit(const Unit& unit, const FieldIn& current, FieldStore& store);

    const std::vector<Step>& steps_;
    const Call& host_;
    std::vector<Role> roles_;
    std::vector<Complex> buffers_[2];
};

// Runs the steps `repeats` times on `in`; the last step writes into the host's output
// slot 0 (power as Runner::run).
void runSteps(const std::vector<Step>& steps, const FieldIn& in, long long repeats, Call& host,
              double* power);

}  // namespace rw::system
