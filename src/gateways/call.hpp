// One call of a command as its gateway body sees it, whatever the host: the arguments,
// the field check, the outputs. Each host implements it once (the MEX frame over mxArray,
// the Python binding over NumPy arrays); gateway bodies are written against this class
// only, so one body serves both hosts. Host-free: no host header is included here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "error.hpp"
#include "field.hpp"
#include "sample_map.hpp"
#include "whole_number.hpp"

namespace rw {

// What a call interrupted between its steps ends with; its inputs are unchanged.
inline constexpr const char* kInterrupted = "Interrupted (Ctrl-C) between steps; the input is unchanged.";

// A read-only view of an array argument in column-major order.
template <typename Element>
struct ArrayView {
    const Element* data = nullptr;
    std::size_t rows = 0, cols = 0;
    std::size_t count() const { return rows * cols; }
};

// A real array argument as doubles.
using RealArray = ArrayView<double>;
// A complex array argument as interleaved complex doubles.
using ComplexArray = ArrayView<Complex>;

// One field of a 1 x 1 struct output (a dict in Python): a real scalar, a whole number
// (a double in Octave, an int in Python), a logical scalar, a text row or a real matrix
// (a NumPy array in Python: 1-d when one of its dimensions is 1).
struct StructEntry {
    enum Kind { NUMBER, WHOLE, LOGICAL, TEXT, ARRAY };
    const char* name;
    Kind kind;
    double number = 0;
    bool flag = false;
    std::string text;
    std::vector<double> values;  // column-major, rows x cols
    std::size_t rows = 0, cols = 0;

    static StructEntry of(const char* name, double v) { return {name, NUMBER, v, false, {}, {}, 0, 0}; }
    static StructEntry of(const char* name, bool v) { return {name, LOGICAL, 0, v, {}, {}, 0, 0}; }
    static StructEntry of(const char* name, const std::string& v) { return {name, TEXT, 0, false, v, {}, 0, 0}; }
    static StructEntry whole(const char* name, long long v) {
        return {name, WHOLE, double(v), false, {}, {}, 0, 0};
    }
    static StructEntry matrix(const char* name, std::size_t rows, std::size_t cols, std::vector<double> v) {
        return {name, ARRAY, 0, false, {}, std::move(v), rows, cols};
    }
};

// One step of a list of steps for RWSystem: the command's name and its arguments before
// the field, real scalars. In Octave a cell {name, a1, a2, ...}, in Python a tuple.
struct StepEntry {
    std::string command;
    std::vector<double> arguments;
};

// Everything a call owns is released when the host's implementation goes out of scope,
// before the host's runner raises an error. Arguments are numbered from 0.
class Call;
// What the samples of a new field hold when a body receives it (Call::newField).
enum class Samples { zeroed, writtenWhole };
// Reads one step of a list of steps: its number (from 1), the command it names and a call
// over the step's own arguments (those before the field), valid during the visit.
using StepVisitor = std::function<void(int step, const std::string& command, Call& arguments)>;

class Call {
public:
    Call() = default;
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    virtual ~Call() = default;

    // Value of a scalar argument: the real part of its first element, 0 for an empty
    // array. Arguments outside the scalar check are read the same way; a non-numeric
    // one is refused.
    virtual double scalar(int i) const = 0;
    long long whole(int i) const { return truncateToWhole(scalar(i)); }

    // Stage 1 of the field check: a full double matrix. A real one passes too (Octave
    // drops an all-zero imaginary part) and is read with zero imaginary part.
    virtual void checkFieldKind(int i, const char* message = kNotAField) const = 0;
    // Stage 2: N rows, N + 1 columns, N >= 5 and slot 2 truncated equal to N.
    // Returns N without looking at the samples.
    virtual int fieldSize(int i, const char* message = kNotAField) const = 0;
    // Stage 2 and the samples and parameters of a field argument, as the host holds them:
    // complex samples, or a real field's samples as `realSamples` (never converted).
    virtual FieldIn fieldAsStored(int i, const char* message = kNotAField) = 0;

    // A real array argument (any numeric or logical class), converted to doubles where
    // needed; its imaginary part, if any, is ignored. Anything else fails with `message`.
    virtual RealArray realArray(int i, const char* message) = 0;
    // A numeric or logical array argument (any class) as complex doubles; imaginary parts
    // 0 where it has none. Anything else fails with `message`.
    virtual ComplexArray complexArray(int i, const char* message) = 0;
    // The five tests of the scalar check, for commands that raise messages of their own.
    virtual bool isRealScalar(int i) const = 0;
    // A full double array of one element, real or complex.
    virtual bool isDoubleScalar(int i) const = 0;
    // The host's row and column counts (columns: the product of all trailing dimensions).
    virtual std::size_t rows(int i) const = 0;
    virtual std::size_t columns(int i) const = 0;
    // True when argument i is a two-dimensional array of exactly rows x cols elements
    // (of any class); lets a command check a shape before converting any data.
    virtual bool isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const = 0;
    // True when argument i holds an imaginary part (of any numeric class).
    virtual bool isComplex(int i) const = 0;
    // The number of arguments given (commands with optional trailing arguments).
    virtual int argumentsGiven() const = 0;
    // True when argument i is text: a char row in Octave, a str in Python.
    virtual bool isText(int i) const = 0;
    // The text of a text argument (isText(i) must hold).
    virtual std::string text(int i) const = 0;

    // Argument i as a list of steps (a cell array of cells {command, arguments...} in
    // Octave, a sequence of tuples (command, arguments...) in Python; the command a name
    // or the command itself): calls `visit` for each step in order. Another form fails
    // with a message that names the step.
    virtual void forEachStep(int i, const StepVisitor& visit) = 0;

    // A new field in output slot `outSlot`; its parameter column is written from `params`
    // once the body has finished. Its n x n samples arrive zero-filled, or, for a body
    // whose routine writes every one of them on every path that returns, as whatever the
    // memory held (`Samples::writtenWhole`: the host may skip the fill). The parameter
    // column is the same either way.
    virtual FieldOut& newField(int outSlot, int n, const GridParams& params, Samples samples) = 0;
    FieldOut& newField(int outSlot, int n, const GridParams& params) {
        return newField(outSlot, n, params, Samples::zeroed);
    }
    // The usual output: same grid as the input, parameters copied.
    FieldOut& newField(const FieldIn& in, Samples samples = Samples::zeroed) {
        return newField(0, in.n, copiedParams(in.params), samples);
    }
    // `count` new fields on one grid as one output: a count x 1 cell array in Octave, a
    // list in Python. Their samples arrive as newField's do.
    virtual std::vector<FieldOut*> newFieldList(int outSlot, int count, int n, const GridParams& params,
                                                Samples samples) = 0;
    // A new zero-filled complex vector of `count` elements in output slot `outSlot`: a
    // count x 1 column in Octave, a 1-d array in Python.
    virtual Complex* newComplexVector(int outSlot, std::size_t count) = 0;
    // out = a pointwise element applied to every sample of `in`; `out` is the body's new
    // field. A host applies it at once; a system of steps may instead apply it in one
    // pass with the pointwise steps beside it (the same loop, so the same bits).
    virtual void mapField(const FieldIn& in, SampleMapPtr map, FieldOut& out) { runSampleMap(in, *map, out); }
    // Pointwise steps a system of steps has handed to this step, to be applied in its own
    // first pass over the input and last pass over the output; none in a host.
    virtual FusedMaps fusedMaps() const { return {}; }
    // A new zero-filled real matrix in output slot `outSlot`.
    virtual double* newReal(int outSlot, std::size_t rows, std::size_t cols) = 0;
    // A new zero-filled real vector of `count` elements in output slot `outSlot`: a
    // count x 1 column in Octave, a 1-d array in Python.
    virtual double* newVector(int outSlot, std::size_t count) = 0;
    // A new real number in output slot `outSlot` (a 1 x 1 matrix in Octave, a float in
    // Python), 0 until the body writes it.
    virtual double* newScalar(int outSlot) = 0;
    // A new 1 x 1 struct in output slot `outSlot` with the given fields, in order.
    virtual void newStruct(int outSlot, const std::vector<StructEntry>& entries) = 0;
    // A new list of steps in output slot `outSlot`: a 1 x K cell of steps in Octave, a
    // list of tuples in Python.
    virtual void newSteps(int outSlot, const std::vector<StepEntry>& steps) = 0;
    // Text to the host's console.
    virtual void print(const std::string& text) const = 0;
    // The number of outputs the caller asked for (0 for a bare call where the command
    // accepts one).
    virtual int outputsRequested() const = 0;
    // True where the caller names the outputs it wants (Octave's [a, b] = ...); false
    // where every output the body makes is returned (Python), so that outputsRequested()
    // is the table's count.
    virtual bool callerCountsOutputs() const { return true; }
    // Throws rw::Error(kInterrupted) when the user has asked the host to interrupt (Ctrl-C);
    // long runs of many steps call it between steps. Hosts without the means do nothing.
    virtual void checkInterrupt() const {}

    // Writes the parameter columns of the new fields; called by the host's runner.
    virtual void finish() = 0;
};

// A command's gateway body: the steps after the counts and the scalar checks.
using GatewayBody = void (*)(Call&);

}  // namespace rw
