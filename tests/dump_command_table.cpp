// Writes the command table as an Octave function returning a struct array, so the
// Octave frame test checks every command against the same rows the plug-ins use.
#include <cstdio>
#include <string>

#include "command_table.hpp"

namespace {

// An Octave double-quoted string literal with the same characters.
std::string octaveString(const char* s) {
    // The pointer must not be null, since the loop reads up to the terminating zero. Newline, tab,
    // quote and backslash get a backslash escape and other characters pass through unchanged, so
    // a"b becomes "a\"b".
    std::string out = "\"";
    for (; *s; ++s) {
        switch (*s) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += *s;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.m\n", argv[0]);
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    // The empty cell values make a struct array with these fields but no elements, so the first
    // t(end+1) fills t(1). The field names here must match those in each row below, or Octave
    // rejects the assignment.
    std::fprintf(f, "function t = rw_command_table ()\n"
                    "  %% The command table of the plug-ins: names, counts, messages, banners.\n"
                    "  t = struct ('name', {}, 'inputs', {}, "
                    "'min_inputs', {}, 'outputs', {}, 'min_outputs', {}, 'input_message', {}, 'output_message', {}, 'scalar_args', {}, "
                    "'banner', {});\n");
    for (std::size_t i = 0; i < rw::kCommandCount; ++i) {
        const rw::CommandInfo& c = rw::kCommands[i];
        std::string scalars = "[";
        // Bit a stands for argument a + 1, as Octave counts from one: a mask of 5 gives "[ 1 3]"
        // and 0 gives "[]".
        for (int a = 0; a < 32; ++a)
            if (c.scalarChecked >> a & 1u) scalars += " " + std::to_string(a + 1);
        scalars += "]";
        // A negative fewest count means the full count, so inputs 4 with fewestInputs -1 writes
        // min_inputs 4. For outputs, outputOptional comes first and writes 0 whatever
        // fewestOutputs holds.
        std::fprintf(f, "  t(end+1) = struct ('name', %s, 'inputs', %d, 'min_inputs', %d, 'outputs', %d, "
                        "'min_outputs', %d, 'input_message', %s, 'output_message', %s, 'scalar_args', %s, "
                        "'banner', %s);\n",
                     octaveString(c.name).c_str(), c.inputs, c.fewestInputs < 0 ? c.inputs : c.fewestInputs,
                     c.outputs, c.outputOptional ? 0 : c.fewestOutputs < 0 ? c.outputs : c.fewestOutputs,
                     octaveString(c.inputCountMessage).c_str(),
                     octaveString(c.outputCountMessage).c_str(), scalars.c_str(),
                     octaveString(c.banner).c_str());
    }
    std::fprintf(f, "end\n");
    // Buffered text may reach the disk only at this close, so its result decides the exit status.
    return std::fclose(f) == 0 ? 0 : 1;
}
