// The Python build's list of commands: each gateway source registers its body with its
// RW_GATEWAY line (registry.hpp), and the module turns every entry into a function of
// that name.
#pragma once

#include "registry.hpp"

namespace rw::python {
using rw::registeredCommands;
using rw::RegisteredCommand;
}  // namespace rw::python
