// The list of gateway bodies compiled into one binary: each gateway source registers its
// body here with its RW_GATEWAY line where the host runs bodies by name (the Python
// module, and the steps of RWSystem in the MEX build). Host-free.
#pragma once

#include <string_view>
#include <vector>

#include "call.hpp"

namespace rw {

struct RegisteredCommand {
    const char* name;
    GatewayBody body;
};

// Every registered command, in the order the binary's objects were initialised.
std::vector<RegisteredCommand>& registeredCommands();

// The body registered under `name`; nullptr when there is none.
GatewayBody registeredBody(std::string_view name);

struct Registration {
    Registration(const char* name, GatewayBody body) { registeredCommands().push_back({name, body}); }
};

}  // namespace rw

#define RW_REGISTER_GATEWAY(NAME, ...)                                                \
    namespace {                                                                       \
    const rw::Registration rwRegistration##NAME(#NAME, __VA_ARGS__);                  \
    }
