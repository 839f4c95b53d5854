// The MEX host's command frame: the gateway steps every command shares, the field check
// and the creation of outputs over mxArray. The only code in Raywright that talks to
// Octave or MATLAB; it implements the host-neutral rw::Call of call.hpp.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "mex.h"

#include "call.hpp"

namespace rw::mex {

// Memory for the frame's scratch copies, from the C++ heap (so a failure is
// std::bad_alloc, never the host's own error), with huge pages requested for large blocks.
void* scratchMemory(std::size_t bytes);

template <typename T>
struct ScratchAllocator {
    using value_type = T;
    ScratchAllocator() = default;
    template <typename U>
    ScratchAllocator(const ScratchAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(scratchMemory(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <typename U>
    bool operator==(const ScratchAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const ScratchAllocator<U>&) const { return false; }
};

template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

// One call of a command. Everything it owns is released when it goes out of scope,
// before the gateway raises an error to the host.
class Call final : public rw::Call {
public:
    Call(const CommandInfo& info, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    const CommandInfo& info() const { return info_; }
    const mxArray* arg(int i) const { return prhs_[i]; }
    int outputsRequested() const { return nlhs_; }
    // Octave's own flag for a caught signal (Ctrl-C), left set for the interpreter.
    void checkInterrupt() const;

    // Value of a scalar argument: the real part of its first element, 0 for an empty
    // array. Arguments outside the scalar check are read the same way; a non-numeric
    // one is refused.
    double scalar(int i) const;
    long long whole(int i) const { return truncateToWhole(scalar(i)); }

    // Stage 1 of the field check: a full double matrix. A real one passes too (the host
    // drops an all-zero imaginary part) and is read with zero imaginary part.
    void checkFieldKind(int i, const char* message = kNotAField) const;
    // Stage 2: N rows, N + 1 columns, N >= 5 and slot 2 truncated equal to N.
    // Returns N without looking at the samples.
    int fieldSize(int i, const char* message = kNotAField) const;
    // Stage 2 and the samples and parameters of a field argument, as the host holds them:
    // complex samples, or a real field's samples as `realSamples` (never converted).
    FieldIn fieldAsStored(int i, const char* message = kNotAField);

    // A real array argument (any numeric or logical class, full or sparse), converted to
    // doubles where needed; its imaginary part, if any, is ignored. Anything else fails
    // with `message`.
    RealArray realArray(int i, const char* message);
    // A numeric or logical array argument (any class, full or sparse) as complex doubles;
    // imaginary parts 0 where it has none. Anything else fails with `message`.
    ComplexArray complexArray(int i, const char* message);
    // The five tests of the scalar check, for commands that raise messages of their own.
    bool isRealScalar(int i) const;
    // A full double array of one element, real or complex.
    bool isDoubleScalar(int i) const;
    // The host's row and column counts (columns: the product of all trailing dimensions).
    std::size_t rows(int i) const;
    std::size_t columns(int i) const;
    // True when argument i is a two-dimensional array of exactly rows x cols elements
    // (of any class); lets a command check a shape before converting any data.
    bool isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const;
    // True when argument i holds an imaginary part (of any numeric class).
    bool isComplex(int i) const;
    int argumentsGiven() const { return nrhs_; }
    // A char row vector (or an empty char array).
    bool isText(int i) const;
    std::string text(int i) const;
    // A cell array of cells {command, arguments...}, the command a name or a handle.
    void forEachStep(int i, const StepVisitor& visit);

    // A new field in output slot `outSlot`, zero-filled unless the body writes its samples
    // whole; its parameter column is written from `params` once the body has finished.
    FieldOut& newField(int outSlot, int n, const GridParams& params, Samples samples);
    using rw::Call::newField;
    // A count x 1 cell array of new fields.
    std::vector<FieldOut*> newFieldList(int outSlot, int count, int n, const GridParams& params, Samples samples);
    // A new zero-filled complex column.
    Complex* newComplexVector(int outSlot, std::size_t count);
    // A new zero-filled real matrix in output slot `outSlot`.
    double* newReal(int outSlot, std::size_t rows, std::size_t cols);
    double* newVector(int outSlot, std::size_t count) { return newReal(outSlot, count, 1); }
    double* newScalar(int outSlot) { return newReal(outSlot, 1, 1); }
    // A new 1 x 1 struct in output slot `outSlot` with the given fields, in order.
    void newStruct(int outSlot, const std::vector<StructEntry>& entries);
    // A new 1 x K cell of steps, each a cell {name, arguments...}, in output slot `outSlot`.
    void newSteps(int outSlot, const std::vector<StepEntry>& steps);
    // Text to the host's console.
    void print(const std::string& text) const;

    // Writes the parameter columns of the new fields; called by the frame.
    void finish();

private:
    const CommandInfo& info_;
    int nlhs_;
    mxArray** plhs_;
    int nrhs_;
    const mxArray** prhs_;
    std::deque<ScratchVector<Complex>> sampleCopies_;
    std::deque<ScratchVector<double>> arrayCopies_;
    struct NewField {
        mxArray* array;
        int outSlot;
        mxArray* cell = nullptr;  // the cell array holding it, if any, at cellIndex
        std::size_t cellIndex = 0;
        FieldOut view;
        std::vector<Complex> staging;  // used only with the separate-planes layout
    };
    std::deque<NewField> newFields_;
    struct StagedVector {
        mxArray* array;
        const Complex* values;
    };
    std::vector<StagedVector> stagedVectors_;  // used only with the separate-planes layout
    // A new complex field array, not yet placed in an output.
    NewField& makeField(int n, const GridParams& params, Samples samples);
};

// Runs a command: banner and count checks, the scalar checks of its table row, then
// `body` (field checks, outputs, computing routine). Every failure is raised to the
// host here, once, after all memory owned by the call is released.
void runGateway(const char* name, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                GatewayBody body);

}  // namespace rw::mex

namespace rw {
using mex::runGateway;
}  // namespace rw

// The last line of every gateway source, RW_GATEWAY(RWName, body), defines the plug-in's
// entry point in the MEX build.
#define RW_MEX_GATEWAY(NAME, ...)                                                       \
    void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {      \
        rw::mex::runGateway(#NAME, nlhs, plhs, nrhs, prhs, __VA_ARGS__);                \
    }
