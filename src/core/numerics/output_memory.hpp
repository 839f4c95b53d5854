#pragma once
#include <cstddef>

namespace rw {

// Before an output of `bytes` is made, the memory for it and for the copies the host makes
// of it on return is obtained from the heap and given back at once (std::bad_alloc when it
// is not there): a call refuses an output it cannot hand back with its own message, before
// any work, and the host never meets the shortage. Both hosts apply this one rule, each with
// its own count of copies (Octave copies every output on return; MATLAB and NumPy keep it).
// Under an address-space cap the space given back is what the output then takes.
void ensureOutputMemory(std::size_t bytes, std::size_t hostCopies);

}  // namespace rw
