// The Python module raywright._raywright: every registered gateway body as a function of
// the command's name, run by the Python host's frame (the steps of the MEX frame without
// banners: input count, scalar checks, body, parameter columns), and the package's
// exception class.
#include <pybind11/pybind11.h>

#include <mutex>
#include <new>
#include <string>

#include "fft.hpp"
#include "help_texts.hpp"
#include "parallel.hpp"
#include "python_call.hpp"
#include "python_registry.hpp"

namespace py = pybind11;

namespace rw::python {
namespace {

PyObject* raywrightError = nullptr;  // raywright.RaywrightError, a ValueError

// The core keeps transform plans and buffers meant for one call at a time (as Octave
// calls a plug-in), so calls into it take turns; the GIL is released meanwhile, so other
// Python threads run.
std::mutex& coreTurn() {
    static std::mutex turn;
    return turn;
}

// The call form of the usage banner, e.g. "Fout = RWForvard(z,Fin);".
std::string usageLine(const CommandInfo& info) {
    const std::string banner = info.banner;
    const std::string marker = "USAGE:\n";
    std::size_t start = banner.find(marker);
    if (start == std::string::npos) return info.name;
    start = banner.find_first_not_of("\t ", start + marker.size());
    std::string line = banner.substr(start, banner.find('\n', start) - start);
    // The call form ends at its closing parenthesis and semicolon (one banner has a
    // stray letter after it).
    std::size_t end = line.find(')');
    if (end != std::string::npos) line.erase(end + (line.compare(end, 2, ");") == 0 ? 2 : 1));
    return line;
}

[[noreturn]] void raiseCountError(const CommandInfo& info, const char* message) {
    std::string text = std::string(info.name) + ": " + message;
    if (text.back() != '\n') text += '\n';
    throw py::type_error(text + "usage: " + usageLine(info));
}

[[noreturn]] void raiseFailure(const CommandInfo& info, const std::string& message) {
    PyErr_SetString(raywrightError, (std::string(info.name) + ": " + message).c_str());
    throw py::error_already_set();
}

py::object runCommand(const CommandInfo& info, GatewayBody body, const py::args& args,
                      const py::kwargs& kwargs) {
    if (kwargs.size() != 0)
        throw py::type_error(std::string(info.name) + " takes positional arguments only\nusage: " +
                             usageLine(info));
    if (!acceptsInputCount(info, int(args.size()))) raiseCountError(info, info.inputCountMessage);
    // A Python call always receives every output, so the output count cannot be wrong.
    Call call(info, args);
    std::string failure;
    try {
        for (int i = 0; i < int(args.size()); ++i)
            if ((info.scalarChecked >> i & 1u) && !call.isRealScalar(i)) throw Error(kNotRealScalar);
        // RAYWRIGHT_THREADS is read here, under the GIL: another Python thread may set
        // os.environ while this call runs, and glibc's setenv is not safe against getenv.
        const parallel::HandedThreads threads(parallel::threadsFromEnvironment());
        py::gil_scoped_release released;
        const std::lock_guard<std::mutex> turn(coreTurn());
        const fft::ScratchOfACall scratch;
        body(call);
        call.finish();
    } catch (const Error& e) {
        failure = e.what();
    } catch (const std::bad_alloc&) {
        failure = info.reportsNotEnoughMemory ? kNotEnoughMemory : "Not enough memory for arrays of this size.";
    } catch (const std::length_error&) {
        failure = "Not enough memory for arrays of this size.";
    }
    if (failure == kInterrupted) {
        PyErr_SetString(PyExc_KeyboardInterrupt, (std::string(info.name) + ": " + failure).c_str());
        throw py::error_already_set();
    }
    if (!failure.empty()) raiseFailure(info, failure);
    return call.results();
}

// Python's name for an argument of the usage line (`lambda` is a keyword).
std::string pythonName(std::string name) {
    static const char* const keywords[] = {"lambda", "in", "is", "if", "or", "and", "not", "def", "del",
                                           "for", "from", "as", "global", "with", "pass", "class"};
    for (const char* k : keywords)
        if (name == k) return name + "_";
    return name;
}

// "Fout = RWForvard(z,Fin);" -> "RWForvard(z, Fin, /)", the signature Python's help() and
// inspect read from the first lines of a docstring.
std::string textSignature(const CommandInfo& info) {
    const std::string usage = usageLine(info);
    const std::size_t open = usage.find('('), close = usage.find(')', open);
    std::string signature = std::string(info.name) + "(";
    if (open != std::string::npos && close != std::string::npos) {
        std::string list = usage.substr(open + 1, close - open - 1);
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            std::string arg = list.substr(start, end - start);
            arg.erase(0, arg.find_first_not_of(' '));
            arg.erase(arg.find_last_not_of(' ') + 1);
            if (!arg.empty()) signature += pythonName(arg) + ", ";
            start = end + 1;
        }
    }
    return signature + "/)";
}

std::string docstring(const CommandInfo& info) {
    std::string doc = textSignature(info) + "\n--\n\n";
    if (const char* help = helpText(info.name)) doc += std::string(help) + "\n";
    doc += "Python: the arguments in the same order; a field is a complex128 array of shape\n"
           "(N, N + 1) in Fortran order. Failures raise raywright.RaywrightError, wrong\n"
           "argument counts TypeError.\n";
    return doc;
}

}  // namespace
}  // namespace rw::python

PYBIND11_MODULE(_raywright, m) {
    using namespace rw::python;
    py::options options;
    options.disable_function_signatures();  // the docstrings carry their own
    importNumpy();

    m.doc() = "The Raywright commands over the host-free core (built from the same gateway sources as the MEX plug-ins).";
    raywrightError = PyErr_NewExceptionWithDoc(
        "raywright.RaywrightError",
        "A Raywright command refused its arguments or failed; the text starts with the command's name.",
        PyExc_ValueError, nullptr);
    if (!raywrightError) throw py::error_already_set();
    m.add_object("RaywrightError", py::handle(raywrightError));

    py::list names;
    for (const RegisteredCommand& command : registeredCommands()) {
        const rw::CommandInfo* info = rw::findCommand(command.name);
        if (!info) throw std::runtime_error(std::string("command table has no row for ") + command.name);
        const rw::GatewayBody body = command.body;
        // pybind11 keeps its own copy of the docstring.
        m.def(command.name,
              [info, body](const py::args& args, const py::kwargs& kwargs) {
                  return runCommand(*info, body, args, kwargs);
              },
              docstring(*info).c_str());
        names.append(command.name);
    }
    names.attr("sort")();
    m.attr("commands") = py::tuple(names);
}
