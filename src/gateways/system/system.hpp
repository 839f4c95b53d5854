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

// Runs the steps `repeats` times on `in`; the last step writes into the host's output
// slot 0. With `power` non-null, power[k] is the power after repeat k: the sum of the
// samples' |F|^2 in column-major order, times (size / N)^2.
void runSteps(const std::vector<Step>& steps, const FieldIn& in, long long repeats, Call& host,
              double* power);

}  // namespace rw::system
