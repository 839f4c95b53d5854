/*
 * Keeps the list of registered commands and finds a body by name with a linear search.
 */
#include "registry.hpp"

namespace rw {

std::vector<RegisteredCommand>& registeredCommands() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order the source files are initialised.
    static std::vector<RegisteredCommand> commands;
    return commands;
}

GatewayBody registeredBody(std::string_view name) {
    for (const RegisteredCommand& command : registeredCommands())
        if (name == command.name) return command.body;
    return nullptr;
}

}  // namespace rw
