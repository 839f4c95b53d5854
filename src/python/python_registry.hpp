// The Python build's list of commands: each gateway source registers its body here with
// its RW_GATEWAY line, and the module turns every entry into a function of that name.
#pragma once

#include <vector>

#include "call.hpp"

namespace rw::python {

struct RegisteredCommand {
    const char* name;
    GatewayBody body;
};

// Every registered command, in the order the module's objects were initialised.
std::vector<RegisteredCommand>& registeredCommands();

struct Registration {
    Registration(const char* name, GatewayBody body) { registeredCommands().push_back({name, body}); }
};

}  // namespace rw::python

#define RW_PYTHON_GATEWAY(NAME, ...)                                                  \
    namespace {                                                                       \
    const rw::python::Registration rwRegistration##NAME(#NAME, __VA_ARGS__);          \
    }
