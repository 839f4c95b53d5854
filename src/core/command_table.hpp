// The table of the forty commands and the ones added beside them: the data in which
// the gateways differ.
// Host-free, so the Octave frame test can be generated from it and unit tests can read it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace rw {

// Bit i set: argument i (counted from 0) gets the real-scalar check.
using ArgMask = unsigned;

constexpr ArgMask scalarArgs(std::initializer_list<int> zeroBasedArgs) {
    ArgMask mask = 0;
    for (int a : zeroBasedArgs) mask |= 1u << a;
    return mask;
}

struct CommandInfo {
    const char* name;
    int inputs;                      // exact number of inputs
    int outputs;                     // exact number of outputs
    const char* inputCountMessage;
    const char* outputCountMessage;
    ArgMask scalarChecked;           // arguments that get the real-scalar check, in increasing order
    bool reportsNotEnoughMemory;     // scratch-allocation failure answers "Not enough memory."
    const char* banner;              // usage banner, printed whole with one mexPrintf
    bool outputOptional = false;     // also accepts a call requesting no output (0 or `outputs`)
    // Commands with optional trailing arguments or outputs: the fewest accepted (-1: exactly
    // `inputs` or `outputs`, which are then the most accepted).
    int fewestInputs = -1;
    int fewestOutputs = -1;
};

// True when a call with `nrhs` inputs passes the input-count check.
inline bool acceptsInputCount(const CommandInfo& c, int nrhs) {
    return nrhs <= c.inputs && nrhs >= (c.fewestInputs < 0 ? c.inputs : c.fewestInputs);
}

// True when a call that requests `nlhs` outputs passes the output-count check.
inline bool acceptsOutputCount(const CommandInfo& c, int nlhs) {
    const int fewest = c.fewestOutputs < 0 ? c.outputs : c.fewestOutputs;
    return (nlhs <= c.outputs && nlhs >= fewest) || (c.outputOptional && nlhs == 0);
}

extern const CommandInfo kCommands[];
extern const std::size_t kCommandCount;

// The row of a command; nullptr for a name not in the table.
const CommandInfo* findCommand(std::string_view name);

}  // namespace rw
