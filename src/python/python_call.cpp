/*
 * Carries values between Python and a command body. Constructing a Call reads the Python
 * arguments, under the GIL, into a class, a shape, strides and a data pointer. The body then asks
 * for views, which point straight into the caller's memory when it is packed doubles and into
 * copies owned by the Call otherwise. Outputs are NumPy buffers the body writes directly, or plain
 * values that become Python objects at the end. The body runs without the GIL, so whatever touches
 * Python objects meanwhile takes it back. The order is importNumpy once, then for a call the
 * constructor, the body, finish and results.
 */
#include "python_call.hpp"

#include "output_memory.hpp"

// Both macros must stand before the NumPy header, which reads them as it is included. The first
// names the pointer to NumPy's function table; the second hides the deprecated interface, so
// arrays are reached through accessors such as PyArray_DIMS.
#define PY_ARRAY_UNIQUE_SYMBOL RW_NUMPY_API
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace py = pybind11;

namespace rw::python {
namespace {

// Memory for an output of rows x cols elements of `elementSize` bytes, refused before the
// multiplication can overflow (the MEX frame's limit).
std::size_t checkedBytes(std::size_t rows, std::size_t cols, std::size_t elementSize) {
    // Dividing the limit keeps the test itself from overflowing, and rows is compared with 0 first
    // because it is a divisor. With a 64-bit size_t, 16-byte elements and 1024 rows, the limit
    // 2^62 - 1 allows at most 2^48 - 1 columns.
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / 4;
    if (rows != 0 && cols > limit / elementSize / rows) throw std::bad_alloc();
    return rows * cols * elementSize;
}

// The class and complexity of a NumPy element type; `castTo` names the type an array of
// it is converted to first (NPY_NOTYPE: none), for types Octave has no class of.
struct TypeMapping {
    ElementClass cls = ElementClass::Other;
    bool complex = false;
    int castTo = NPY_NOTYPE;
};

// Bool, floating and complex types are recognised by type number, integers by kind and width,
// because NumPy has several type numbers for C integer types of equal size. Whatever matches no
// branch, such as strings, objects or dates, keeps the class Other.
TypeMapping mapType(PyArray_Descr* descr) {
    const int type = descr->type_num;
    const char kind = descr->kind;
    const int size = descr->elsize;
    TypeMapping m;
    if (type == NPY_BOOL) {
        m.cls = ElementClass::Logical;
    } else if (type == NPY_DOUBLE) {
        m.cls = ElementClass::Double;
    } else if (type == NPY_CDOUBLE) {
        m.cls = ElementClass::Double;
        m.complex = true;
    } else if (type == NPY_FLOAT) {
        m.cls = ElementClass::Single;
    } else if (type == NPY_CFLOAT) {
        m.cls = ElementClass::Single;
        m.complex = true;
    } else if (type == NPY_HALF) {
        m.cls = ElementClass::Single;  // exactly representable in single precision
        m.castTo = NPY_FLOAT;
    } else if (type == NPY_LONGDOUBLE) {
        // Unlike the half-precision case, this conversion can round, where long double is wider
        // than double.
        m.cls = ElementClass::Double;
        m.castTo = NPY_DOUBLE;
    } else if (type == NPY_CLONGDOUBLE) {
        m.cls = ElementClass::Double;
        m.complex = true;
        m.castTo = NPY_CDOUBLE;
    } else if (kind == 'i' || kind == 'u') {
        // An int32 array has kind 'i' and size 4 and becomes Int32. No cast is set, so the
        // elements are later read in their own type.
        const bool isSigned = kind == 'i';
        switch (size) {
            case 1: m.cls = isSigned ? ElementClass::Int8 : ElementClass::UInt8; break;
            case 2: m.cls = isSigned ? ElementClass::Int16 : ElementClass::UInt16; break;
            case 4: m.cls = isSigned ? ElementClass::Int32 : ElementClass::UInt32; break;
            case 8: m.cls = isSigned ? ElementClass::Int64 : ElementClass::UInt64; break;
            default: break;
        }
    }
    return m;
}

// NumPy's array of a Python value, as numpy.asarray makes it; null (error cleared) when
// NumPy cannot make one.
PyArrayObject* asArray(PyObject* value) {
    // With no type, depth or flags asked for, NumPy picks the element type itself and hands an
    // existing array back without copying it. The result is a new reference the caller must
    // release.
    PyObject* array = PyArray_FromAny(value, nullptr, 0, 0, 0, nullptr);
    if (!array) {
        PyErr_Clear();
        return nullptr;
    }
    return reinterpret_cast<PyArrayObject*>(array);
}

// A new reference to `array` converted to element type `type` in native byte order.
PyArrayObject* castArray(PyArrayObject* array, int type) {
    PyObject* cast = PyArray_Cast(array, type);
    if (!cast) {
        PyErr_Clear();
        return nullptr;
    }
    return reinterpret_cast<PyArrayObject*>(cast);
}

// The data pointer leads into the Argument itself, so the Argument must not move afterwards. The
// two parts lie side by side like a complex double, which lets partSize locate the imaginary one.
// The strides are left alone because a 1 x 1 value is never stepped through.
void readNumber(Argument& a, double re, double im, bool complex) {
    a.cls = ElementClass::Double;
    a.complex = complex;
    a.rows = a.cols = 1;
    a.number[0] = re;
    a.number[1] = im;
    a.data = reinterpret_cast<const char*>(a.number);
    a.partSize = sizeof(double);
}

// Fills `a` from a Python value; never fails: what is not numeric is of class Other.
void readArgument(Argument& a, PyObject* value) {
    if (PyUnicode_Check(value)) {
        Py_ssize_t length = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(value, &length);
        if (!utf8) {
            PyErr_Clear();
            return;
        }
        a.isText = true;
        // The length is passed explicitly, so text containing a zero character is kept whole.
        a.text.assign(utf8, std::size_t(length));
        return;
    }
    // Python's own numbers are Octave's double literals (np.float64 is a float too).
    if (PyFloat_Check(value)) return readNumber(a, PyFloat_AS_DOUBLE(value), 0.0, false);
    // Python's bool is a subclass of int. Without the second test True would become the double 1.0
    // instead of reaching the array path, which gives it the class Logical.
    if (PyLong_Check(value) && !PyBool_Check(value)) {
        const double x = PyLong_AsDouble(value);
        // -1.0 is also the proper result for the integer -1, so it takes a pending exception to
        // tell a failure, as for 10**400.
        if (x == -1.0 && PyErr_Occurred()) {  // beyond the range of doubles
            PyErr_Clear();
            return;
        }
        return readNumber(a, x, 0.0, false);
    }
    if (PyComplex_Check(value))
        return readNumber(a, PyComplex_RealAsDouble(value), PyComplex_ImagAsDouble(value), true);

    // Noted before the conversion, since afterwards a list and an array look the same. It keeps
    // np.int32(5) an Int32 while [5] becomes a double.
    const bool fromNumpy = PyArray_Check(value) || PyArray_IsScalar(value, Generic);
    PyArrayObject* array = asArray(value);
    if (!array) return;
    // Takes over the new reference, so every return below releases the array.
    py::object owner = py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(array));
    TypeMapping type = mapType(PyArray_DESCR(array));
    if (type.cls == ElementClass::Other) return;
    // Lists of Python integers are doubles, as a matrix literal is in Octave.
    if (!fromNumpy && type.cls != ElementClass::Logical && type.castTo == NPY_NOTYPE &&
        PyArray_DESCR(array)->kind != 'f' && PyArray_DESCR(array)->kind != 'c') {
        // [1, 2] arrives as an integer array and is cast to double here; [True, False] stays
        // Logical.
        type.cls = ElementClass::Double;
        type.castTo = NPY_DOUBLE;
    }
    // Elements are later read by copying their bytes, which does not swap them. Casting an array
    // of foreign byte order to its own type number yields the same values in native order.
    if (type.castTo == NPY_NOTYPE && !PyArray_ISNOTSWAPPED(array)) type.castTo = PyArray_DESCR(array)->type_num;
    if (type.castTo != NPY_NOTYPE) {
        array = castArray(array, type.castTo);
        if (!array) return;
        // The cast array is a separate object, so the one it was made from can be released by this
        // assignment.
        owner = py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(array));
    }

    // Octave's shape: trailing singleton dimensions dropped, at least two dimensions.
    int nd = PyArray_NDIM(array);
    // The loop below turns a shape of (4, 5, 1) into 4 x 5 and (4, 1, 1) into 4 x 1. Lengths and
    // strides of the dimensions that remain are unaffected.
    const npy_intp* dims = PyArray_DIMS(array);
    while (nd > 2 && dims[nd - 1] == 1) --nd;
    if (nd > 2) {
        // Columns are the trailing dimensions in column-major order, as in Octave.
        npy_intp cols = 1;
        // A shape of (2, 3, 4) gives 3 * 4 = 12 columns and is read as 2 x 12.
        for (int d = 1; d < nd; ++d) cols *= dims[d];
        npy_intp shape[2] = {dims[0], cols};
        PyArray_Dims newShape = {shape, 2};
        // NumPy returns a view where the strides allow one and a copy where they do not; either
        // way it is a new reference with strides of its own.
        PyObject* reshaped = PyArray_Newshape(array, &newShape, NPY_FORTRANORDER);
        if (!reshaped) {
            PyErr_Clear();
            return;
        }
        array = reinterpret_cast<PyArrayObject*>(reshaped);
        owner = py::reinterpret_steal<py::object>(reshaped);
        // Lets isMatrixOfSize tell a 2 x 3 x 4 array from a genuine 2 x 12 matrix once both have
        // the same rows and cols.
        a.twoDimensional = false;
        nd = 2;
        // The old pointer belonged to the array that owner has just let go, so it must be fetched
        // again.
        dims = PyArray_DIMS(array);
    }
    const npy_intp* strides = PyArray_STRIDES(array);
    // A 1-d array of m elements becomes an m x 1 column, and a 0-d array a 1 x 1 value with zero
    // strides.
    a.rows = nd >= 1 ? std::size_t(dims[0]) : 1;
    a.cols = nd >= 2 ? std::size_t(dims[1]) : 1;
    a.rowStride = nd >= 1 ? strides[0] : 0;
    a.colStride = nd >= 2 ? strides[1] : 0;
    a.data = static_cast<const char*>(PyArray_DATA(array));
    // For complex128 this is 16 / 2 = 8 bytes, which is also the distance from a real part to its
    // imaginary part.
    a.partSize = std::size_t(PyArray_DESCR(array)->elsize) / (type.complex ? 2 : 1);
    a.cls = type.cls;
    a.complex = type.complex;
    // The data pointer stays valid because the Argument now holds the array's reference.
    a.owner = std::move(owner);
}

template <typename T>
double load(const char* p) {
    // Copying the bytes works at any address, whereas dereferencing a T pointer needs alignment,
    // which a NumPy view need not have. 64-bit integers beyond 2^53 in magnitude may round in the
    // conversion.
    T v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<double>(v);
}

// The real parts (or imaginary parts, for a complex argument) of the elements of the
// first `cols` columns of `a` in column-major order, as doubles. The class is looked up
// once, not per element. (Arguments are never copied here: the call runs without the GIL
// and an Argument holds a Python reference.)
template <typename T>
void readPartAs(const Argument& a, std::size_t cols, std::size_t offset, double* out) {
    for (std::size_t c = 0; c < cols; ++c) {
        // Strides are signed, since a reversed view such as x[::-1] has a negative one. The index
        // is therefore cast to a signed type before the multiplication.
        const char* column = a.data + std::ptrdiff_t(c) * a.colStride + offset;
        for (std::size_t r = 0; r < a.rows; ++r) *out++ = load<T>(column + std::ptrdiff_t(r) * a.rowStride);
    }
}

void readPart(const Argument& a, std::size_t cols, bool imaginary, double* out) {
    // Ask for the imaginary part of complex arguments only: in a real array this offset would land
    // on the next element.
    const std::size_t offset = imaginary ? a.partSize : 0;
    switch (a.cls) {
        case ElementClass::Double: return readPartAs<double>(a, cols, offset, out);
        case ElementClass::Single: return readPartAs<float>(a, cols, offset, out);
        case ElementClass::Int8: return readPartAs<std::int8_t>(a, cols, offset, out);
        case ElementClass::UInt8: return readPartAs<std::uint8_t>(a, cols, offset, out);
        case ElementClass::Int16: return readPartAs<std::int16_t>(a, cols, offset, out);
        case ElementClass::UInt16: return readPartAs<std::uint16_t>(a, cols, offset, out);
        case ElementClass::Int32: return readPartAs<std::int32_t>(a, cols, offset, out);
        case ElementClass::UInt32: return readPartAs<std::uint32_t>(a, cols, offset, out);
        case ElementClass::Int64: return readPartAs<std::int64_t>(a, cols, offset, out);
        case ElementClass::UInt64: return readPartAs<std::uint64_t>(a, cols, offset, out);
        case ElementClass::Logical: {
            // NumPy's bool is one byte; any nonzero byte is true.
            for (std::size_t c = 0; c < cols; ++c)
                for (std::size_t r = 0; r < a.rows; ++r)
                    *out++ = a.data[std::ptrdiff_t(c) * a.colStride + std::ptrdiff_t(r) * a.rowStride] ? 1.0 : 0.0;
            return;
        }
        case ElementClass::Other: break;
    }
    throw Error("unsupported array class");
}

// The elements of the first `cols` columns of `a` as complex doubles.
void readComplex(const Argument& a, std::size_t cols, std::vector<Complex>& out) {
    // `out` must already hold at least this many elements, because they are assigned by index and
    // not appended.
    const std::size_t count = a.rows * cols;
    std::vector<double> re(count), im(a.complex ? count : 0);
    readPart(a, cols, false, re.data());
    if (a.complex) readPart(a, cols, true, im.data());
    for (std::size_t k = 0; k < count; ++k) out[k] = Complex(re[k], a.complex ? im[k] : 0.0);
}

// Element (r, c)'s real part as a double.
double realAt(const Argument& a, std::size_t r, std::size_t c) {
    // The indices are not checked. Callers first make sure the element exists, by the empty test
    // in scalar or the shape test in fieldSize.
    const char* p = a.data + std::ptrdiff_t(r) * a.rowStride + std::ptrdiff_t(c) * a.colStride;
    switch (a.cls) {
        case ElementClass::Double: return load<double>(p);
        case ElementClass::Single: return load<float>(p);
        case ElementClass::Int8: return load<std::int8_t>(p);
        case ElementClass::UInt8: return load<std::uint8_t>(p);
        case ElementClass::Int16: return load<std::int16_t>(p);
        case ElementClass::UInt16: return load<std::uint16_t>(p);
        case ElementClass::Int32: return load<std::int32_t>(p);
        case ElementClass::UInt32: return load<std::uint32_t>(p);
        case ElementClass::Int64: return load<std::int64_t>(p);
        case ElementClass::UInt64: return load<std::uint64_t>(p);
        case ElementClass::Logical: return *p ? 1.0 : 0.0;
        case ElementClass::Other: break;
    }
    throw Error("unsupported array class");
}

}  // namespace

void importNumpy() {
    // NumPy's C functions are called through a table this import fills, so it must succeed before
    // any other function here uses an array. On failure the Python exception is already set and is
    // passed on.
    if (_import_array() < 0) throw py::error_already_set();
}

bool Argument::isPackedDouble() const {
    // A 4 x 5 complex array is packed when its row stride is 16 bytes and its column stride 4 * 16
    // = 64. A stride along a dimension of length 0 or 1 is ignored because it is never used, which
    // is how plain numbers qualify. Alignment matters because callers cast the pointer to double
    // or Complex.
    const std::ptrdiff_t element = std::ptrdiff_t(complex ? 2 * sizeof(double) : sizeof(double));
    const bool aligned = reinterpret_cast<std::uintptr_t>(data) % alignof(double) == 0;
    return cls == ElementClass::Double && aligned && (rows <= 1 || rowStride == element) &&
           (cols <= 1 || colStride == element * std::ptrdiff_t(rows));
}

// Needs the GIL. source_ keeps the original argument tuple, which forEachStep goes back to, and
// outputs_ gets its full size here, so pointers to its elements stay valid and a slot beyond
// info.outputs throws from at().
Call::Call(const CommandInfo& info, const py::args& args) : info_(info), source_(args), outputs_(info.outputs) {
    args_.reserve(args.size());  // fixed from here on: a number's data point into its Argument
    for (py::handle value : args) {
        args_.emplace_back();
        readArgument(args_.back(), value.ptr());
    }
}

double Call::scalar(int i) const {
    const Argument& a = args_[i];
    if (a.cls == ElementClass::Other) throw Error("Argument " + std::to_string(i + 1) + " must be a number.");
    // An empty array has no first element to read and counts as 0. A larger array gives its first
    // element, and a complex one its real part.
    if (a.count() == 0) return 0.0;
    return realAt(a, 0, 0);
}

void Call::checkFieldKind(int i, const char* message) const {
    if (args_[i].cls != ElementClass::Double) throw Error(message);
}

int Call::fieldSize(int i, const char* message) const {
    checkFieldKind(i, message);
    const Argument& a = args_[i];
    // A field of n samples a side is n x (n + 1), the extra column holding the parameters; n = 64
    // means 64 x 65. The rows must be enough for all parameter slots and must fit the int
    // returned.
    const std::size_t rows = a.rows, cols = a.cols;
    if (rows < PARAM_SLOTS || cols != rows + 1 || rows > std::size_t(std::numeric_limits<int>::max()))
        throw Error(message);
    // The parameter column has the zero-based index `rows`. The size stored there has to agree
    // with the shape, which turns away an ordinary matrix that merely has one column more than
    // rows.
    if (truncateToWhole(realAt(a, SLOT_N, rows)) != static_cast<long long>(rows)) throw Error(message);
    return static_cast<int>(rows);
}

FieldIn Call::fieldAsStored(int i, const char* message) {
    const int n = fieldSize(i, message);
    const Argument& a = args_[i];
    const std::size_t count = sampleCount(n);
    FieldIn in;
    in.n = n;
    // In packed column-major order the samples come first and the parameter column follows, so the
    // pointer to the start serves as the sample pointer. The view is good only as long as the Call
    // that holds the array.
    if (a.isPackedDouble()) {
        if (a.complex)
            in.samples = reinterpret_cast<const Complex*>(a.data);
        else
            in.realSamples = reinterpret_cast<const double*>(a.data);
    } else if (a.complex) {
        // Another order or a view with gaps: the samples are gathered column by column.
        std::vector<Complex>& copy = sampleCopies_.emplace_back(count);
        // Reads n columns, which leaves the parameter column out. The Call owns the copy, and its
        // elements stay where they are when further copies are added.
        readComplex(a, std::size_t(n), copy);
        in.samples = copy.data();
    } else {
        // A real field stays one double per sample and goes to realSamples, so the pointer that is
        // set tells the reader which kind it has.
        std::vector<double>& copy = arrayCopies_.emplace_back(count);
        readPart(a, std::size_t(n), false, copy.data());
        in.realSamples = copy.data();
    }
    ParamSlots slots;
    // Reads the top of column n through the strides, so it works for packed and gathered fields
    // alike. Imaginary parts are ignored.
    for (int k = 0; k < PARAM_SLOTS; ++k) slots.value[k] = realAt(a, std::size_t(k), std::size_t(n));
    in.params = paramsFromSlots(slots, n);
    return in;
}

RealArray Call::realArray(int i, const char* message) {
    const Argument& a = args_[i];
    if (a.cls == ElementClass::Other) throw Error(message);
    RealArray view;
    view.rows = a.rows;
    view.cols = a.cols;
    // A complex array has its real and imaginary parts interleaved, so it cannot be viewed as
    // reals. It goes through the copy below, which keeps just the real parts.
    if (a.isPackedDouble() && !a.complex) {
        view.data = reinterpret_cast<const double*>(a.data);
        return view;
    }
    std::vector<double>& copy = arrayCopies_.emplace_back(a.count(), 0.0);
    readPart(a, a.cols, false, copy.data());
    view.data = copy.data();
    return view;
}

ComplexArray Call::complexArray(int i, const char* message) {
    const Argument& a = args_[i];
    if (a.cls == ElementClass::Other) throw Error(message);
    ComplexArray view;
    view.rows = a.rows;
    view.cols = a.cols;
    // A real array needs the copy even when packed, since the view must contain an imaginary part,
    // here 0, beside every real one.
    if (a.isPackedDouble() && a.complex) {
        view.data = reinterpret_cast<const Complex*>(a.data);
        return view;
    }
    std::vector<Complex>& copy = sampleCopies_.emplace_back(a.count(), Complex(0.0, 0.0));
    readComplex(a, a.cols, copy);
    view.data = copy.data();
    return view;
}

bool Call::isRealScalar(int i) const {
    // The Python numbers 3 and 3.0 pass because both are read as Double. True is Logical and
    // np.int32(3) is Int32, so these fail, as does the complex 1+2j.
    const Argument& a = args_[i];
    return a.isNumeric() && !a.complex && a.cls == ElementClass::Double && a.count() == 1;
}

bool Call::isDoubleScalar(int i) const {
    // Differs from isRealScalar in letting complex values such as 1+2j through.
    const Argument& a = args_[i];
    return a.isNumeric() && a.cls == ElementClass::Double && a.count() == 1;
}

bool Call::isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const {
    const Argument& a = args_[i];
    return a.twoDimensional && a.rows == rows && a.cols == cols;
}

namespace {

// NumPy keeps the buffer it is given: the caller receives the output itself, no copy.
constexpr std::size_t kHostCopiesOfAnOutput = 1;

// A new Fortran-order array (1-d of `rows` elements when `vector`), zero-filled unless
// `zeroed` is false, after the MEX frame's test that its memory is there; needs the GIL.
py::object makeArray(std::size_t rows, std::size_t cols, bool complex, bool vector, bool zeroed) {
    // The size is checked for overflow, then for available memory, before NumPy is asked for
    // anything. Each failure to allocate ends as a C++ exception and not as a Python one.
    ensureOutputMemory(checkedBytes(rows, cols, complex ? sizeof(Complex) : sizeof(double)), kHostCopiesOfAnOutput);
    // The column count is ignored for a vector, as NumPy reads just the first entry at rank 1.
    npy_intp dims[2] = {npy_intp(rows), npy_intp(cols)};
    const int rank = vector ? 1 : 2, type = complex ? NPY_CDOUBLE : NPY_DOUBLE;
    PyObject* made = zeroed ? PyArray_ZEROS(rank, dims, type, 1 /* Fortran order */)
                            : PyArray_EMPTY(rank, dims, type, 1);
    if (!made) {
        // The pending Python error is dropped because the failure travels on as std::bad_alloc,
        // which the module's runner turns into its own message.
        PyErr_Clear();
        throw std::bad_alloc();
    }
    return py::reinterpret_steal<py::object>(made);
}

void* dataOf(const py::object& array) { return PyArray_DATA(reinterpret_cast<PyArrayObject*>(array.ptr())); }

}  // namespace

void* Call::newArray(int outSlot, std::size_t rows, std::size_t cols, bool complex, bool vector, bool zeroed) {
    Output& out = outputs_.at(std::size_t(outSlot));
    // Bodies run with the GIL released. It is needed both to create the array and to store its
    // reference in the output slot.
    py::gil_scoped_acquire gil;
    out.array = makeArray(rows, cols, complex, vector, zeroed);
    return dataOf(out.array);
}

std::vector<FieldOut*> Call::newFieldList(int outSlot, int count, int n, const GridParams& params, Samples samples) {
    Output& out = outputs_.at(std::size_t(outSlot));
    out.isList = true;
    const std::size_t rows = std::size_t(n), cols = rows + 1;
    const bool whole = samples == Samples::writtenWhole;
    std::vector<FieldOut*> views;
    py::gil_scoped_acquire gil;
    for (int k = 0; k < count; ++k) {
        out.list.push_back(makeArray(rows, cols, true, false, !whole));
        // The address of this element's view is handed to the body, so newFields_ must not move
        // its elements as it grows.
        NewField& made = newFields_.emplace_back();
        made.view.samples = static_cast<Complex*>(dataOf(out.list.back()));
        // An unfilled array holds arbitrary bytes. For n = 64 this clears the 64 elements of the
        // last column, so that those finish does not write are 0.
        if (whole) std::fill_n(made.view.samples + sampleCount(n), rows, Complex(0.0, 0.0));
        made.view.n = n;
        made.view.params = params;
        // The given parameters may come from a grid of another size, so n is set to that of the
        // new array.
        made.view.params.n = n;
        // Remembers where finish has to write the parameters.
        made.parameterColumn = sampleCount(n);
        views.push_back(&made.view);
    }
    return views;
}

Complex* Call::newComplexVector(int outSlot, std::size_t count) {
    return static_cast<Complex*>(newArray(outSlot, count, 1, true, true));
}

FieldOut& Call::newField(int outSlot, int n, const GridParams& params, Samples samples) {
    const std::size_t rows = std::size_t(n), cols = rows + 1;
    NewField& made = newFields_.emplace_back();
    const bool whole = samples == Samples::writtenWhole;
    // newArray holds the GIL just while it allocates. The fill below touches raw memory and does
    // without it.
    made.view.samples = static_cast<Complex*>(newArray(outSlot, rows, cols, true, false, !whole));
    // Samples the body writes whole are not filled; the parameter column still is.
    if (whole) std::fill_n(made.view.samples + sampleCount(n), rows, Complex(0.0, 0.0));
    made.view.n = n;
    made.view.params = params;
    made.view.params.n = n;
    made.parameterColumn = sampleCount(n);
    return made.view;
}

double* Call::newReal(int outSlot, std::size_t rows, std::size_t cols) {
    return static_cast<double*>(newArray(outSlot, rows, cols, false));
}

double* Call::newVector(int outSlot, std::size_t count) {
    return static_cast<double*>(newArray(outSlot, count, 1, false, true));
}

double* Call::newScalar(int outSlot) {
    // No Python object is made yet, so the GIL is not needed. The pointer returned leads into
    // outputs_, and results turns the value left there into a Python float.
    Output& out = outputs_.at(std::size_t(outSlot));
    out.isScalar = true;
    out.value = 0.0;
    return &out.value;
}

void Call::newStruct(int outSlot, const std::vector<StructEntry>& entries) {
    Output& out = outputs_.at(std::size_t(outSlot));
    // The entries are copied as plain data; they become a dict in results, when the GIL is held
    // again.
    out.isStruct = true;
    out.entries = entries;
}

void Call::newSteps(int outSlot, const std::vector<StepEntry>& steps) {
    Output& out = outputs_.at(std::size_t(outSlot));
    out.isSteps = true;
    out.steps = steps;
}

void Call::print(const std::string& text) const {
    py::gil_scoped_acquire gil;
    // The empty `end` stops Python from adding a newline, so line breaks are those in the text.
    py::print(text, py::arg("end") = "");
}

void Call::finish() {
    // Runs after the body and before results, because the body may change a view's params until
    // then. The samples are NumPy's own memory, so the caller sees these parameters without
    // further copying.
    for (NewField& made : newFields_) {
        const GridParams& p = made.view.params;
        const ParamSlots slots = slotsOfParams(p, made.view.n);
        for (int k = 0; k < PARAM_SLOTS; ++k) made.view.samples[made.parameterColumn + k] = Complex(slots.value[k], 0.0);
    }
}

void Call::forEachStep(int i, const StepVisitor& visit) {
    py::gil_scoped_acquire gil;
    // Taken from the original tuple, since the Argument read from a list of tuples does not keep
    // the list's items. The GIL is held for the whole loop, including the visits.
    const py::handle list = source_[std::size_t(i)];
    if (PyArray_Check(list.ptr()))
        throw Error("Steps must be a list of steps, each a tuple (command, arguments...), not a NumPy array.");
    if (PyUnicode_Check(list.ptr()) || PyBytes_Check(list.ptr()) || !PySequence_Check(list.ptr()))
        throw Error("Steps must be a list of steps, each a tuple (command, arguments...).");
    const py::sequence steps = py::reinterpret_borrow<py::sequence>(list);
    const std::size_t count = steps.size();
    for (std::size_t s = 0; s < count; ++s) {
        const std::string prefix = "step " + std::to_string(s + 1) + ": ";
        const py::object step = steps[s];
        if (!PyTuple_Check(step.ptr()) && !PyList_Check(step.ptr()))
            throw Error(prefix + "A step must be a tuple (command, arguments...).");
        // A list is converted to a tuple here, and `head` is a borrowed reference that `items`
        // keeps alive.
        const py::tuple items(step);
        if (items.size() == 0) throw Error(prefix + "A step must be a tuple (command, arguments...).");
        const py::handle head = items[0];
        std::string command;
        if (PyUnicode_Check(head.ptr())) {
            command = head.cast<std::string>();
        } else if (PyCallable_Check(head.ptr()) && py::hasattr(head, "__name__")) {
            command = py::str(head.attr("__name__")).cast<std::string>();
            // The toolbox's own function of that name (the binding's, or the package's
            // wrapper of it), not a callable merely named so.
            auto isOwn = [&](const char* module) {
                // The test is on identity: the module must have an attribute of that name which is
                // this very object. A lambda, whose name is "<lambda>", therefore fails it.
                const py::module_ own = py::module_::import(module);
                return py::hasattr(own, command.c_str()) && own.attr(command.c_str()).ptr() == head.ptr();
            };
            if (!isOwn("raywright._raywright") && !isOwn("raywright"))
                throw Error(prefix + "A step's function must be one of the toolbox's commands (raywright." +
                            command + " or its name); " + py::repr(head).cast<std::string>() + " is not.");
        } else {
            throw Error(prefix + "A step must start with a command or its name.");
        }
        // The command is left out, so the step ("RWForvard", z, Fin) yields argument 0 = z and
        // argument 1 = Fin, numbered as in a direct call.
        py::tuple rest(items.size() - 1);
        for (std::size_t k = 1; k < items.size(); ++k) rest[k - 1] = items[k];
        // This Call and every view taken from it end with the iteration, so a visitor must copy
        // what it wants to keep.
        Call arguments(info_, py::reinterpret_borrow<py::args>(rest));
        visit(int(s) + 1, command, arguments);
    }
}

void Call::checkInterrupt() const {
    const auto now = std::chrono::steady_clock::now();
    // Taking the GIL can mean waiting for other Python threads, so a body may call this often and
    // pay for it at most once in 20 ms. PyErr_CheckSignals runs handlers on Python's main thread
    // only and returns 0 on others.
    if (now - lastInterruptCheck_ < std::chrono::milliseconds(20)) return;
    lastInterruptCheck_ = now;
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return;
    // The handler's exception (KeyboardInterrupt for Ctrl-C) is raised again by the
    // module's runner, with the call's message, once everything the call owns is gone.
    PyErr_Clear();
    // The runner recognises an interrupt by comparing the message with kInterrupted, so nothing
    // may be added to the text.
    throw Error(kInterrupted);
}

std::string Call::text(int i) const {
    if (!args_[i].isText) throw Error("Argument " + std::to_string(i + 1) + " must be text.");
    return args_[i].text;
}

namespace {

// A struct entry as a Python value.
py::object entryValue(const StructEntry& e) {
    switch (e.kind) {
        case StructEntry::NUMBER: return py::float_(e.number);
        // The number is stored as a double; the cast makes 64.0 appear in Python as the int 64.
        case StructEntry::WHOLE: return py::int_(static_cast<long long>(e.number));
        case StructEntry::LOGICAL: return py::bool_(e.flag);
        case StructEntry::TEXT: return py::str(e.text);
        case StructEntry::ARRAY: break;
    }
    // A 1 x 5 or 5 x 1 entry becomes a 1-d array of 5 elements, and anything else a 2-d array in
    // Fortran order.
    const bool vector = e.rows == 1 || e.cols == 1;
    npy_intp dims[2] = {npy_intp(vector ? e.rows * e.cols : e.rows), npy_intp(e.cols)};
    PyObject* made = PyArray_ZEROS(vector ? 1 : 2, dims, NPY_DOUBLE, 1);
    // Python's own error can be passed on here, as results runs with the GIL held.
    if (!made) throw py::error_already_set();
    py::object array = py::reinterpret_steal<py::object>(made);
    // The values must be in column-major order and no more than rows * cols. When there are none,
    // the array stays zero.
    if (!e.values.empty())
        std::memcpy(PyArray_DATA(reinterpret_cast<PyArrayObject*>(made)), e.values.data(),
                    e.values.size() * sizeof(double));
    return array;
}

}  // namespace

// Needs the GIL, and finish must have run, or new fields would lack their parameters. Values
// follow the order of the output slots.
py::object Call::results() {
    std::vector<py::object> values;
    for (Output& out : outputs_) {
        if (out.isList) {
            py::list items;
            for (const py::object& item : out.list) items.append(item);
            values.push_back(items);
            continue;
        }
        if (out.isStruct) {
            py::dict d;
            for (const StructEntry& e : out.entries) d[e.name] = entryValue(e);
            values.push_back(d);
            continue;
        }
        if (out.isSteps) {
            py::list list;
            for (const StepEntry& s : out.steps) {
                py::tuple step(s.arguments.size() + 1);
                step[0] = py::str(s.command);
                for (std::size_t a = 0; a < s.arguments.size(); ++a) step[a + 1] = py::float_(s.arguments[a]);
                list.append(step);
            }
            values.push_back(list);
            continue;
        }
        // A slot the body never filled has no array and becomes None.
        values.push_back(out.isScalar ? py::float_(out.value) : out.array ? out.array : py::none());
    }
    while (values.size() > 1 && values.back().is_none()) values.pop_back();
    // Trailing None values are gone by now: (F, None) is returned as F itself and not as a tuple
    // of one, while (None, F) stays a pair so that F keeps its position.
    if (values.size() == 1) return values[0];
    py::tuple tuple(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) tuple[k] = values[k];
    return std::move(tuple);
}

}  // namespace rw::python
