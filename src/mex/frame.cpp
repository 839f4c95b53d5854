#include "frame.hpp"

#include "fft.hpp"
#include "output_memory.hpp"
#include "parallel.hpp"
#include "uninitialised.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

// Marks the plug-in as using the interleaved complex API; Octave reads the marker when it
// loads the plug-in. mkoctfile --mex -R2018a adds it itself, so only the CMake build, which
// links plug-ins without mkoctfile, asks for it here.
#if MX_HAS_INTERLEAVED_COMPLEX && defined(RW_DEFINE_LAYOUT_MARKER)
extern "C" {
extern const int __mx_has_interleaved_complex__;
const int __mx_has_interleaved_complex__ = 1;
}
#endif

#if defined(HAVE_OCTAVE)
#include <csignal>
// Set by Octave's signal handler when Ctrl-C arrives, cleared when the interpreter acts
// on it (the MEX interface has no call for it; Octave exports the flag itself).
extern volatile sig_atomic_t octave_signal_caught;
#endif

namespace rw::mex {
namespace {

bool passesScalarCheck(const mxArray* a) {
    return mxIsNumeric(a) && !mxIsComplex(a) && !mxIsSparse(a) && mxIsDouble(a) &&
           mxGetM(a) * mxGetN(a) == 1;
}

// Memory for an output of rows x cols elements of `elementSize` bytes, refused before the
// multiplication can overflow.
std::size_t checkedBytes(std::size_t rows, std::size_t cols, std::size_t elementSize) {
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / 4;
    if (rows != 0 && cols > limit / elementSize / rows) throw std::bad_alloc();
    return rows * cols * elementSize;
}

// Smallest outputs and scratch blocks given huge pages: below these sizes there is no
// gain to measure (bench/NOTES.md, "The host boundary"). Scratch blocks this large are
// always mappings of their own in glibc, never part of the shared heap.
constexpr std::size_t kSmallestHugeOutput = std::size_t(4) << 20;
constexpr std::size_t kSmallestHugeScratch = std::size_t(32) << 20;

bool takesHugePages(std::size_t outputBytes) { return outputBytes >= kSmallestHugeOutput; }

// The host raises an error of its own, not ours, when its allocator fails, and Octave
// copies every output on return (GUIDE: its build without polymorphic allocators), so an
// output's memory is made sure of first, with room for that copy.
#if defined(HAVE_OCTAVE)
constexpr std::size_t kHostCopiesOfAnOutput = 2;
#else
constexpr std::size_t kHostCopiesOfAnOutput = 1;
#endif

void ensureOutputMemory(std::size_t bytes) { rw::ensureOutputMemory(bytes, kHostCopiesOfAnOutput); }

// Memory for an output whose every byte the call writes, from mxMalloc like mxCalloc's
// (so that a host which adopts such memory as its value needs no copy), with huge pages
// requested for large blocks. Left as the allocator hands it out.
void* outputMemory(std::size_t bytes) {
    void* data = mxMalloc(bytes);
    if (!data) throw std::bad_alloc();
    requestHugePages(data, bytes, kSmallestHugeOutput);
    return data;
}

// Zero-filled memory for a large output, from mxMalloc like mxCalloc's (so that a host
// which adopts such memory as its value needs no copy), zero-filled here after the
// huge-page request: mxCalloc fills it before we could ask, faulting every 4 KiB page.
// From 32 MiB the fill, and with it the page faults, is shared out in blocks of 2 MiB
// among the worker threads (the body touches no host object): about 5% of the call at
// N = 4096; below, waking the threads costs more than it saves.
void* zeroedOutputMemory(std::size_t bytes) {
    void* data = outputMemory(bytes);
    constexpr std::size_t kSmallestParallelFill = std::size_t(32) << 20;
    constexpr std::size_t kFillBlock = std::size_t(2) << 20;
    char* bytesOf = static_cast<char*>(data);
    if (bytes < kSmallestParallelFill) {
        std::memset(data, 0, bytes);
    } else {
        parallel::forEachChunk(bytes, kFillBlock, 0.1, [bytesOf](std::size_t begin, std::size_t end) {
            std::memset(bytesOf + begin, 0, end - begin);
        });
    }
    return data;
}

template <typename T>
void widen(const void* data, std::size_t count, std::size_t stride, std::size_t offset,
           double* out) {
    const T* p = static_cast<const T*>(data) + offset;
    for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<double>(p[k * stride]);
}

// The first `count` stored values of a numeric or logical array (its nonzeros when it is
// sparse) as doubles: their real parts, or their imaginary parts when `imaginary` is set
// (the array must then be complex). The class is looked up once, not per element. With
// the interleaved layout a complex array holds (real, imaginary) pairs; with separate
// planes each part has a plane of its own.
void readAsDoubles(const mxArray* a, std::size_t count, double* out, bool imaginary = false) {
#if MX_HAS_INTERLEAVED_COMPLEX
    const void* p = mxGetData(a);
    const std::size_t stride = mxIsComplex(a) ? 2 : 1;
    const std::size_t offset = imaginary ? 1 : 0;
#else
    const void* p = imaginary ? mxGetImagData(a) : mxGetData(a);
    const std::size_t stride = 1, offset = 0;
#endif
    switch (mxGetClassID(a)) {
        case mxDOUBLE_CLASS: return widen<double>(p, count, stride, offset, out);
        case mxSINGLE_CLASS: return widen<float>(p, count, stride, offset, out);
        case mxINT8_CLASS: return widen<std::int8_t>(p, count, stride, offset, out);
        case mxUINT8_CLASS: return widen<std::uint8_t>(p, count, stride, offset, out);
        case mxINT16_CLASS: return widen<std::int16_t>(p, count, stride, offset, out);
        case mxUINT16_CLASS: return widen<std::uint16_t>(p, count, stride, offset, out);
        case mxINT32_CLASS: return widen<std::int32_t>(p, count, stride, offset, out);
        case mxUINT32_CLASS: return widen<std::uint32_t>(p, count, stride, offset, out);
        case mxINT64_CLASS: return widen<std::int64_t>(p, count, stride, offset, out);
        case mxUINT64_CLASS: return widen<std::uint64_t>(p, count, stride, offset, out);
        case mxLOGICAL_CLASS: {
            // mxLogical is a byte in Octave, bool in MATLAB: any nonzero byte is true.
            const mxLogical* flags = static_cast<const mxLogical*>(p);
            for (std::size_t k = 0; k < count; ++k) out[k] = flags[k] ? 1.0 : 0.0;
            return;
        }
        default: throw Error("unsupported array class");
    }
}

// The shape of a numeric or logical array argument, in a view still without data;
// anything else fails with `message`.
template <typename Element>
ArrayView<Element> shapeOfArray(const mxArray* a, const char* message) {
    if (!mxIsNumeric(a) && !mxIsLogical(a)) throw Error(message);
    ArrayView<Element> view;
    view.rows = mxGetM(a);
    view.cols = mxGetN(a);
    return view;
}

// The characters of a char array as one string; false when the host cannot give them.
bool readChars(const mxArray* a, std::string& text) {
    std::vector<char> buffer(mxGetNumberOfElements(a) + 1, '\0');
    if (mxGetString(a, buffer.data(), buffer.size()) != 0) return false;
    text = buffer.data();
    return true;
}

// Calls place(at, k) for every stored value k of a sparse rows x cols array, with `at`
// its column-major position in the full array.
template <typename Place>
void forEachStored(const mxArray* a, std::size_t rows, std::size_t cols, Place place) {
    const mwIndex* rowIndex = mxGetIr(a);
    const mwIndex* colStart = mxGetJc(a);
    for (std::size_t c = 0; c < cols; ++c)
        for (mwIndex k = colStart[c]; k < colStart[c + 1]; ++k) place(c * rows + rowIndex[k], k);
}

#if MX_HAS_INTERLEAVED_COMPLEX && defined(HAVE_OCTAVE)
// True when no sample has an imaginary part other than zero. Blocks are tested whole, so
// the test vectorises; the search starts at the middle block, where a beam has its light,
// so a complex field is told apart at once.
bool imaginaryPartIsZero(const Complex* samples, std::size_t count) {
    constexpr std::size_t kBlock = 1024;
    auto blockIsReal = [samples, count](std::size_t begin) {
        const std::size_t end = std::min(begin + kBlock, count);
        bool nonzero = false;
        for (std::size_t k = begin; k < end; ++k) nonzero |= samples[k].imag() != 0.0;
        return !nonzero;
    };
    const std::size_t middle = count / 2 / kBlock * kBlock;
    for (std::size_t k = middle; k < count; k += kBlock)
        if (!blockIsReal(k)) return false;
    for (std::size_t k = 0; k < middle; k += kBlock)
        if (!blockIsReal(k)) return false;
    return true;
}

void copyRealParts(const mxComplexDouble* __restrict pairs, double* __restrict reals, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) reals[k] = pairs[k].real;
}

// Octave narrows a returned complex array whose imaginary part is all zero to a real one,
// by copying it whole and then its real part: the real parts, moved to the front of the
// same buffer, give it that array at once. Pairs [m, 2m) land on the bytes of pairs
// [m/2, m), already moved, so each such range is a copy between disjoint blocks.
mxArray* asRealArray(mxArray* complexArray) {
    const std::size_t rows = mxGetM(complexArray), cols = mxGetN(complexArray);
    const std::size_t count = rows * cols;
    mxComplexDouble* pairs = mxGetComplexDoubles(complexArray);
    double* reals = reinterpret_cast<double*>(pairs);
    for (std::size_t m = 1; m < count; m *= 2)
        copyRealParts(pairs + m, reals + m, std::min(m, count - m));
    mxSetComplexDoubles(complexArray, nullptr);
    mxDestroyArray(complexArray);
    mxArray* real = mxCreateDoubleMatrix(0, 0, mxREAL);
    mxFree(mxGetDoubles(real));  // the host does not free a displaced buffer
    mxSetDoubles(real, reals);
    mxSetM(real, rows);
    mxSetN(real, cols);
    return real;
}
#endif

#if MX_HAS_INTERLEAVED_COMPLEX
// An empty complex array made rows x cols over a buffer of ours (Octave 7.3 gives the
// complex arrays it makes itself half the buffer they need).
void giveComplexBuffer(mxArray* array, void* buffer, std::size_t rows, std::size_t cols) {
    mxFree(mxGetComplexDoubles(array));  // the host does not free a displaced buffer
    mxSetComplexDoubles(array, static_cast<mxComplexDouble*>(buffer));
    mxSetM(array, rows);
    mxSetN(array, cols);
}
#endif

}  // namespace

void* scratchMemory(std::size_t bytes) {
    void* data = std::malloc(bytes == 0 ? 1 : bytes);
    if (!data) throw std::bad_alloc();
    requestHugePages(data, bytes, kSmallestHugeScratch);
    return data;
}

Call::Call(const CommandInfo& info, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
    : info_(info), nlhs_(nlhs), plhs_(plhs), nrhs_(nrhs), prhs_(prhs) {}

double Call::scalar(int i) const {
    const mxArray* a = prhs_[i];
    if (!mxIsNumeric(a) && !mxIsLogical(a))
        throw Error("Argument " + std::to_string(i + 1) + " must be a number.");
    if (mxIsEmpty(a)) return 0.0;
    return mxGetScalar(a);
}

void Call::checkFieldKind(int i, const char* message) const {
    const mxArray* a = prhs_[i];
    if (!mxIsDouble(a) || mxIsSparse(a)) throw Error(message);
}

int Call::fieldSize(int i, const char* message) const {
    checkFieldKind(i, message);
    const mxArray* a = prhs_[i];
    const std::size_t rows = mxGetM(a), cols = mxGetN(a);
    if (rows < PARAM_SLOTS || cols != rows + 1 || rows > std::size_t(std::numeric_limits<int>::max()))
        throw Error(message);
    const std::size_t slot = rows * rows + SLOT_N;
#if MX_HAS_INTERLEAVED_COMPLEX
    const double n = mxIsComplex(a) ? mxGetComplexDoubles(a)[slot].real : mxGetDoubles(a)[slot];
#else
    const double n = mxGetPr(a)[slot];
#endif
    if (truncateToWhole(n) != static_cast<long long>(rows)) throw Error(message);
    return static_cast<int>(rows);
}

FieldIn Call::fieldAsStored(int i, const char* message) {
    const int n = fieldSize(i, message);
    const mxArray* a = prhs_[i];
    const std::size_t count = sampleCount(n);
    const std::size_t columnStart = count;  // the parameter column follows the samples
    ParamSlots slots;
    FieldIn in;
    in.n = n;
#if MX_HAS_INTERLEAVED_COMPLEX
    if (mxIsComplex(a)) {
        const mxComplexDouble* data = mxGetComplexDoubles(a);
        in.samples = reinterpret_cast<const Complex*>(data);
        for (int k = 0; k < PARAM_SLOTS; ++k) slots.value[k] = data[columnStart + k].real;
    } else {
        const double* re = mxGetDoubles(a);
        in.realSamples = re;
        for (int k = 0; k < PARAM_SLOTS; ++k) slots.value[k] = re[columnStart + k];
    }
#else
    const double* re = mxGetPr(a);
    if (mxIsComplex(a)) {
        const double* im = mxGetPi(a);
        ScratchVector<Complex>& copy = sampleCopies_.emplace_back(count);
        for (std::size_t k = 0; k < count; ++k) copy[k] = Complex(re[k], im[k]);
        in.samples = copy.data();
    } else {
        in.realSamples = re;
    }
    for (int k = 0; k < PARAM_SLOTS; ++k) slots.value[k] = re[columnStart + k];
#endif
    in.params = paramsFromSlots(slots, n);
    return in;
}

bool Call::isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const {
    const mxArray* a = prhs_[i];
    return mxGetNumberOfDimensions(a) == 2 && mxGetM(a) == rows && mxGetN(a) == cols;
}

bool Call::isComplex(int i) const { return mxIsComplex(prhs_[i]); }

bool Call::isText(int i) const {
    const mxArray* a = prhs_[i];
    return mxIsChar(a) && mxGetNumberOfDimensions(a) == 2 && (mxGetM(a) == 1 || mxIsEmpty(a));
}

std::string Call::text(int i) const {
    std::string text;
    if (!isText(i) || !readChars(prhs_[i], text)) throw Error("Argument " + std::to_string(i + 1) + " must be text.");
    return text;
}

namespace {

// The command a step names: a char row, or a function handle (whose name the host gives).
std::string stepCommandName(const mxArray* head, const std::string& prefix) {
    const std::string refused = prefix + "A step must start with a command's name or handle.";
    std::string name;
    if (mxIsChar(head) && mxGetM(head) == 1 && mxGetNumberOfDimensions(head) == 2) {
        if (!readChars(head, name)) throw Error(refused);
        return name;
    }
    if (mxGetClassID(head) != mxFUNCTION_CLASS) throw Error(refused);
    mxArray* in[] = {const_cast<mxArray*>(head)};
    mxArray* out[] = {nullptr};
    if (mexCallMATLAB(1, out, 1, in, "func2str") != 0 || !out[0] || !mxIsChar(out[0])) throw Error(refused);
    const bool read = readChars(out[0], name);
    mxDestroyArray(out[0]);
    if (!read) throw Error(refused);
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    if (name.empty() || name[0] == '(') throw Error(refused);  // an anonymous function
    return name;
}

}  // namespace

void Call::forEachStep(int i, const StepVisitor& visit) {
    const mxArray* list = prhs_[i];
    if (!mxIsCell(list)) throw Error("Steps must be a cell array of steps, each a cell {command, arguments...}.");
    const std::size_t count = mxGetNumberOfElements(list);
    for (std::size_t s = 0; s < count; ++s) {
        const std::string prefix = "step " + std::to_string(s + 1) + ": ";
        const mxArray* step = mxGetCell(list, s);
        if (!step || !mxIsCell(step) || mxIsEmpty(step))
            throw Error(prefix + "A step must be a cell {command, arguments...}.");
        const mxArray* head = mxGetCell(step, 0);
        if (!head) throw Error(prefix + "A step must start with a command's name or handle.");
        const std::string command = stepCommandName(head, prefix);
        std::vector<const mxArray*> arguments(mxGetNumberOfElements(step) - 1);
        for (std::size_t k = 0; k < arguments.size(); ++k) {
            arguments[k] = mxGetCell(step, k + 1);
            if (!arguments[k]) throw Error(prefix + "A step's arguments must all be given.");
        }
        Call stepArguments(info_, 0, nullptr, int(arguments.size()), arguments.data());
        visit(int(s) + 1, command, stepArguments);
    }
}

bool Call::isRealScalar(int i) const { return passesScalarCheck(prhs_[i]); }

bool Call::isDoubleScalar(int i) const {
    const mxArray* a = prhs_[i];
    return mxIsNumeric(a) && !mxIsSparse(a) && mxIsDouble(a) && mxGetM(a) * mxGetN(a) == 1;
}

std::size_t Call::rows(int i) const { return mxGetM(prhs_[i]); }
std::size_t Call::columns(int i) const { return mxGetN(prhs_[i]); }

ComplexArray Call::complexArray(int i, const char* message) {
    const mxArray* a = prhs_[i];
    ComplexArray view = shapeOfArray<Complex>(a, message);
    const std::size_t count = view.count();
#if MX_HAS_INTERLEAVED_COMPLEX
    if (mxIsDouble(a) && mxIsComplex(a) && !mxIsSparse(a)) {
        view.data = reinterpret_cast<const Complex*>(mxGetComplexDoubles(a));
        return view;
    }
#endif
    const bool complex = mxIsComplex(a);
    const std::size_t stored = mxIsSparse(a) ? mxGetJc(a)[view.cols] : count;
    std::vector<double> re(stored), im(complex ? stored : 0);
    readAsDoubles(a, stored, re.data());
    if (complex) readAsDoubles(a, stored, im.data(), true);
    ScratchVector<Complex>& copy = sampleCopies_.emplace_back(count, Complex(0.0, 0.0));
    if (mxIsSparse(a)) {
        forEachStored(a, view.rows, view.cols, [&](std::size_t at, mwIndex k) {
            copy[at] = Complex(re[k], complex ? im[k] : 0.0);
        });
    } else {
        for (std::size_t k = 0; k < count; ++k) copy[k] = Complex(re[k], complex ? im[k] : 0.0);
    }
    view.data = copy.data();
    return view;
}

RealArray Call::realArray(int i, const char* message) {
    const mxArray* a = prhs_[i];
    RealArray view = shapeOfArray<double>(a, message);
    const std::size_t count = view.count();
    if (mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a)) {
        view.data = mxGetPr(a);
        return view;
    }
    ScratchVector<double>& copy = arrayCopies_.emplace_back(count, 0.0);
    if (mxIsSparse(a)) {
        std::vector<double> values(mxGetJc(a)[view.cols]);
        readAsDoubles(a, values.size(), values.data());
        forEachStored(a, view.rows, view.cols,
                      [&](std::size_t at, mwIndex k) { copy[at] = values[k]; });
    } else {
        readAsDoubles(a, count, copy.data());
    }
    view.data = copy.data();
    return view;
}

Call::NewField& Call::makeField(int n, const GridParams& params, Samples samples) {
    const std::size_t rows = std::size_t(n), cols = rows + 1;
    const std::size_t bytes = checkedBytes(rows, cols, sizeof(Complex));
    ensureOutputMemory(bytes);
    NewField& made = newFields_.emplace_back();
    made.outSlot = -1;
#if MX_HAS_INTERLEAVED_COMPLEX
    // Octave 7.3 gives complex arrays it creates itself a buffer of half the size they
    // need; an empty complex array given a full-size buffer of our own is safe.
    // Samples the body writes whole are not filled: only the parameter column is zeroed,
    // its slots written by finish().
    made.array = mxCreateDoubleMatrix(0, 0, mxCOMPLEX);
    void* buffer = nullptr;
    if (samples == Samples::writtenWhole) {
        buffer = outputMemory(bytes);
        std::fill_n(static_cast<Complex*>(buffer) + sampleCount(n), rows, Complex(0.0, 0.0));
    } else {
        buffer = takesHugePages(bytes) ? zeroedOutputMemory(bytes)
                                       : mxCalloc(bytes / sizeof(Complex), sizeof(mxComplexDouble));
    }
    giveComplexBuffer(made.array, buffer, rows, cols);
    made.view.samples = reinterpret_cast<Complex*>(buffer);
#else
    (void)bytes;
    (void)samples;
    made.array = mxCreateDoubleMatrix(rows, cols, mxCOMPLEX);
    made.staging.assign(sampleCount(n), Complex(0.0, 0.0));
    made.view.samples = made.staging.data();
#endif
    made.view.n = n;
    made.view.params = params;
    made.view.params.n = n;
    return made;
}

FieldOut& Call::newField(int outSlot, int n, const GridParams& params, Samples samples) {
    NewField& made = makeField(n, params, samples);
    made.outSlot = outSlot;
    plhs_[outSlot] = made.array;
    return made.view;
}

std::vector<FieldOut*> Call::newFieldList(int outSlot, int count, int n, const GridParams& params, Samples samples) {
    mxArray* cell = mxCreateCellMatrix(std::size_t(count), 1);
    plhs_[outSlot] = cell;
    std::vector<FieldOut*> views;
    for (int k = 0; k < count; ++k) {
        NewField& made = makeField(n, params, samples);
        made.cell = cell;
        made.cellIndex = std::size_t(k);
        mxSetCell(cell, std::size_t(k), made.array);
        views.push_back(&made.view);
    }
    return views;
}

Complex* Call::newComplexVector(int outSlot, std::size_t count) {
    const std::size_t bytes = checkedBytes(count, 1, sizeof(Complex));
    ensureOutputMemory(bytes);
#if MX_HAS_INTERLEAVED_COMPLEX
    // The buffer is ours, as for a field (the host's own complex arrays are too small).
    mxArray* array = mxCreateDoubleMatrix(0, 0, mxCOMPLEX);
    void* buffer = mxCalloc(std::max<std::size_t>(count, 1), sizeof(mxComplexDouble));
    giveComplexBuffer(array, buffer, count, 1);
    plhs_[outSlot] = array;
    return reinterpret_cast<Complex*>(buffer);
#else
    // Separate planes: staged, and copied into the array by finish().
    mxArray* array = mxCreateDoubleMatrix(count, 1, mxCOMPLEX);
    plhs_[outSlot] = array;
    ScratchVector<Complex>& staged = sampleCopies_.emplace_back(count, Complex(0.0, 0.0));
    stagedVectors_.push_back({array, staged.data()});
    return staged.data();
#endif
}

double* Call::newReal(int outSlot, std::size_t rows, std::size_t cols) {
    const std::size_t bytes = checkedBytes(rows, cols, sizeof(double));
    ensureOutputMemory(bytes);
    if (!takesHugePages(bytes)) {
        mxArray* small = mxCreateDoubleMatrix(rows, cols, mxREAL);
        plhs_[outSlot] = small;
        return mxGetPr(small);
    }
    mxArray* array = mxCreateDoubleMatrix(0, 0, mxREAL);
    double* data = static_cast<double*>(zeroedOutputMemory(bytes));
#if MX_HAS_INTERLEAVED_COMPLEX
    mxFree(mxGetDoubles(array));  // the host does not free a displaced buffer
    mxSetDoubles(array, data);
#else
    mxFree(mxGetPr(array));
    mxSetPr(array, data);
#endif
    mxSetM(array, rows);
    mxSetN(array, cols);
    plhs_[outSlot] = array;
    return data;
}

void Call::newStruct(int outSlot, const std::vector<StructEntry>& entries) {
    std::vector<const char*> names;
    for (const StructEntry& e : entries) names.push_back(e.name);
    mxArray* s = mxCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data());
    plhs_[outSlot] = s;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const StructEntry& e = entries[k];
        mxArray* value = nullptr;
        switch (e.kind) {
            case StructEntry::NUMBER:
            case StructEntry::WHOLE: value = mxCreateDoubleScalar(e.number); break;
            case StructEntry::LOGICAL: value = mxCreateLogicalScalar(e.flag); break;
            case StructEntry::TEXT: value = mxCreateString(e.text.c_str()); break;
            case StructEntry::ARRAY:
                value = mxCreateDoubleMatrix(e.rows, e.cols, mxREAL);
                if (!e.values.empty()) std::memcpy(mxGetPr(value), e.values.data(), e.values.size() * sizeof(double));
                break;
        }
        mxSetFieldByNumber(s, 0, static_cast<int>(k), value);
    }
}

void Call::newSteps(int outSlot, const std::vector<StepEntry>& steps) {
    mxArray* list = mxCreateCellMatrix(1, steps.size());
    plhs_[outSlot] = list;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const StepEntry& s = steps[k];
        mxArray* step = mxCreateCellMatrix(1, s.arguments.size() + 1);
        mxSetCell(list, k, step);
        mxSetCell(step, 0, mxCreateString(s.command.c_str()));
        for (std::size_t a = 0; a < s.arguments.size(); ++a) mxSetCell(step, a + 1, mxCreateDoubleScalar(s.arguments[a]));
    }
}

void Call::print(const std::string& text) const { mexPrintf("%s", text.c_str()); }

void Call::finish() {
    for (NewField& made : newFields_) {
        const std::size_t count = sampleCount(made.view.n);
        const GridParams& p = made.view.params;
        const ParamSlots slots = slotsOfParams(p, made.view.n);
#if MX_HAS_INTERLEAVED_COMPLEX
        mxComplexDouble* data = mxGetComplexDoubles(made.array);
        for (int k = 0; k < PARAM_SLOTS; ++k) data[count + k].real = slots.value[k];
#if defined(HAVE_OCTAVE)
        if (imaginaryPartIsZero(made.view.samples, count)) {
            made.array = asRealArray(made.array);
            if (made.cell)
                mxSetCell(made.cell, made.cellIndex, made.array);
            else
                plhs_[made.outSlot] = made.array;
        }
#endif
#else
        double* re = mxGetPr(made.array);
        double* im = mxGetPi(made.array);
        for (std::size_t k = 0; k < count; ++k) {
            re[k] = made.staging[k].real();
            im[k] = made.staging[k].imag();
        }
        for (int k = 0; k < PARAM_SLOTS; ++k) re[count + k] = slots.value[k];
#endif
    }
#if !MX_HAS_INTERLEAVED_COMPLEX
    for (const StagedVector& v : stagedVectors_) {
        const std::size_t count = mxGetM(v.array);
        double* re = mxGetPr(v.array);
        double* im = mxGetPi(v.array);
        for (std::size_t k = 0; k < count; ++k) {
            re[k] = v.values[k].real();
            im[k] = v.values[k].imag();
        }
    }
#endif
}

#if defined(HAVE_OCTAVE)
void Call::checkInterrupt() const {
    if (octave_signal_caught) throw Error(kInterrupted);
}
#else
void Call::checkInterrupt() const {}
#endif

void runGateway(const char* name, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                GatewayBody body) {
    // Kept outside the scope below so the text outlives every local that owned memory;
    // a fixed buffer, so that recording a failure needs no memory (it may be the shortage).
    static char failure[1024];
    failure[0] = '\0';
    auto fail = [](const char* text) {
        std::strncpy(failure, text, sizeof failure - 1);
        failure[sizeof failure - 1] = '\0';
    };
    {
        const CommandInfo* info = findCommand(name);
        try {
            if (!info) throw Error(std::string("command table has no row for ") + name);
            if (nrhs == 0) {
                mexPrintf("%s", info->banner);
                return;
            }
            if (!acceptsInputCount(*info, nrhs)) {
                mexPrintf("%s", info->banner);
                throw Error(info->inputCountMessage);
            }
            if (!acceptsOutputCount(*info, nlhs)) {
                mexPrintf("%s", info->banner);
                throw Error(info->outputCountMessage);
            }
            for (int i = 0; i < nrhs; ++i)
                if ((info->scalarChecked >> i & 1u) && !passesScalarCheck(prhs[i]))
                    throw Error(kNotRealScalar);
            const fft::ScratchOfACall scratch;
            Call call(*info, nlhs, plhs, nrhs, prhs);
            body(call);
            call.finish();
        } catch (const Error& e) {
            fail(e.what());
        } catch (const std::bad_alloc&) {
            fail(info && info->reportsNotEnoughMemory ? kNotEnoughMemory
                                                      : "Not enough memory for arrays of this size.");
        } catch (const std::length_error&) {
            fail("Not enough memory for arrays of this size.");
        }
    }
    if (failure[0] != '\0') mexErrMsgTxt(failure);
}

}  // namespace rw::mex
