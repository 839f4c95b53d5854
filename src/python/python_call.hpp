// The Python host's implementation of rw::Call over NumPy arrays. Each argument is read
// once, with the GIL held, into an Argument (its class in Octave's terms, its shape and
// a pointer to its data with strides); the body then runs without the GIL and touches
// Python only to allocate its outputs.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "call.hpp"

namespace rw::python {

// The classes of Octave's numeric data that a Python value maps to.
enum class ElementClass { Double, Single, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Logical, Other };

// One argument as the body sees it. Python numbers and lists of numbers are doubles, as
// Octave's literals are; NumPy arrays and scalars keep their dtype's class; anything that
// NumPy cannot turn into a numeric array (None, strings, objects) is of class Other.
// A 0-d value is 1 x 1, a 1-d array of length n a column n x 1; further dimensions
// count as columns, as in Octave.
struct Argument {
    pybind11::object owner;  // the array holding the data; none for a Python number
    ElementClass cls = ElementClass::Other;
    bool complex = false;
    bool twoDimensional = true;
    std::size_t rows = 0, cols = 0;
    const char* data = nullptr;              // element (r, c) at data + r * rowStride + c * colStride
    std::ptrdiff_t rowStride = 0, colStride = 0;
    std::size_t partSize = 0;                // bytes of the real part of one element
    double number[2] = {0.0, 0.0};           // the value of a Python number
    bool isText = false;                     // a str, whose characters are in `text`
    std::string text;

    bool isNumeric() const { return cls != ElementClass::Other && cls != ElementClass::Logical; }
    std::size_t count() const { return rows * cols; }
    // True when the data are doubles (pairs of doubles when complex) in column-major order
    // without gaps, so a routine can read them in place.
    bool isPackedDouble() const;
};

// Makes the NumPy C interface usable; called once when the module loads.
void importNumpy();

class Call final : public rw::Call {
public:
    // Reads every argument; needs the GIL.
    Call(const CommandInfo& info, const pybind11::args& args);

    double scalar(int i) const override;
    void checkFieldKind(int i, const char* message = kNotAField) const override;
    int fieldSize(int i, const char* message = kNotAField) const override;
    FieldIn fieldAsStored(int i, const char* message = kNotAField) override;
    RealArray realArray(int i, const char* message) override;
    ComplexArray complexArray(int i, const char* message) override;
    bool isRealScalar(int i) const override;
    bool isDoubleScalar(int i) const override;
    std::size_t rows(int i) const override { return args_[i].rows; }
    std::size_t columns(int i) const override { return args_[i].cols; }
    bool isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const override;
    bool isComplex(int i) const override { return args_[i].complex; }
    int argumentsGiven() const override { return int(args_.size()); }
    bool isText(int i) const override { return args_[i].isText; }
    std::string text(int i) const override;
    // A sequence of tuples (command, arguments...), the command a function of the module
    // or its name.
    void forEachStep(int i, const StepVisitor& visit) override;

    // Outputs are NumPy arrays in Fortran order, allocated with the GIL taken for the
    // moment of the allocation (zero-filled, but for the samples of a field the body
    // writes whole); the routine writes into their buffers.
    using rw::Call::newField;
    FieldOut& newField(int outSlot, int n, const GridParams& params, Samples samples) override;
    // A list of fields; a 1-d complex array.
    std::vector<FieldOut*> newFieldList(int outSlot, int count, int n, const GridParams& params,
                                        Samples samples) override;
    Complex* newComplexVector(int outSlot, std::size_t count) override;
    double* newReal(int outSlot, std::size_t rows, std::size_t cols) override;
    double* newVector(int outSlot, std::size_t count) override;
    double* newScalar(int outSlot) override;
    // A struct output becomes a dict when the results are collected.
    void newStruct(int outSlot, const std::vector<StructEntry>& entries) override;
    void newSteps(int outSlot, const std::vector<StepEntry>& steps) override;
    void print(const std::string& text) const override;
    // A Python call always returns its value: the count of the command's table row.
    int outputsRequested() const override { return info_.outputs; }
    bool callerCountsOutputs() const override { return false; }
    // Python's signal handlers run (under the GIL) at most every 20 ms of a long call.
    void checkInterrupt() const override;
    void finish() override;

    // The outputs the body made (those it left unmade at the end are dropped): one object,
    // or a tuple of them; needs the GIL.
    pybind11::object results();

private:
    mutable std::chrono::steady_clock::time_point lastInterruptCheck_ = std::chrono::steady_clock::now();
    struct Output {
        pybind11::object array;
        double value = 0.0;
        bool isScalar = false;
        std::vector<StructEntry> entries;
        bool isStruct = false;
        std::vector<pybind11::object> list;
        bool isList = false;
        std::vector<StepEntry> steps;
        bool isSteps = false;
    };
    struct NewField {
        FieldOut view;
        std::size_t parameterColumn;  // offset of the parameter column in the buffer
    };
    // A Fortran-order array stored in output slot `outSlot` (1-d of `rows` elements when
    // `vector`), zero-filled unless `zeroed` is false; returns its data.
    void* newArray(int outSlot, std::size_t rows, std::size_t cols, bool complex, bool vector = false,
                   bool zeroed = true);

    const CommandInfo& info_;
    pybind11::tuple source_;  // the arguments as given
    std::vector<Argument> args_;
    std::vector<Output> outputs_;
    std::deque<std::vector<Complex>> sampleCopies_;
    std::deque<std::vector<double>> arrayCopies_;
    std::deque<NewField> newFields_;
};

}  // namespace rw::python
