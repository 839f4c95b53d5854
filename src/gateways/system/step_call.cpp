/*
 * Lets a gateway body run as one step, answering its questions about arguments from stored copies.
 * StepValue::of takes the copies from the host's call, and StepCall serves them by index, with the
 * field in the slot just past the last copy. The store passed to StepCall sets how far a body
 * gets: without one, newField ends it by throwing the grid; with one, the body goes on to fill the
 * field it is given.
 */
#include "step_call.hpp"

namespace rw::system {

StepValue StepValue::of(Call& host, int i) {
    StepValue v;
    v.rows = host.rows(i);
    v.cols = host.columns(i);
    v.twoDimensional = host.isMatrixOfSize(i, v.rows, v.cols);
    v.complex = host.isComplex(i);
    v.realScalar = host.isRealScalar(i);
    v.doubleScalar = host.isDoubleScalar(i);
    v.text = host.isText(i);
    if (v.text) v.textValue = host.text(i);
    constexpr const char* kNotNumber = "not a number";
    try {
        const ComplexArray a = host.complexArray(i, kNotNumber);
        v.values.assign(a.data, a.data + a.count());
        v.number = true;
    } catch (const Error&) {
        // Sizes, flags and text are already set, so those questions still get answers; number
        // stays false and the values stay empty.
        return v;  // not numeric: every read of its values fails as the command's would
    }
    v.scalarValue = host.scalar(i);
    v.realParts.resize(v.values.size());
    for (std::size_t k = 0; k < v.values.size(); ++k) v.realParts[k] = v.values[k].real();
    return v;
}

StepCall::StepCall(const std::vector<StepValue>& arguments, const FieldIn& field, FieldStore* store,
                   const Call& host)
    : arguments_(arguments), field_(field), store_(store), host_(host) {}

// The field has no entry here, so callers test for fieldSlot() first; at() throws on an index
// outside the copies.
const StepValue& StepCall::value(int i) const { return arguments_.at(std::size_t(i)); }

double StepCall::scalar(int i) const {
    // A check run has no samples to read, so the field's scalar is 0 there.
    if (i == fieldSlot()) return store_ ? field_.sample(0).real() : 0.0;
    const StepValue& v = value(i);
    if (!v.number) throw Error("Argument " + std::to_string(i + 1) + " must be a number.");
    return v.scalarValue;
}

// The steps' commands read only their last argument as a field.
void StepCall::checkFieldKind(int i, const char* message) const {
    if (i != fieldSlot()) throw Error(message);
}

int StepCall::fieldSize(int i, const char* message) const {
    checkFieldKind(i, message);
    return field_.n;
}

FieldIn StepCall::fieldAsStored(int i, const char* message) {
    checkFieldKind(i, message);
    return field_;
}

RealArray StepCall::realArray(int i, const char* message) {
    if (i == fieldSlot() || !value(i).number) throw Error(message);
    const StepValue& v = value(i);
    // The pointer leads into the caller's argument list, which must outlive this call.
    return {v.realParts.data(), v.rows, v.cols};
}

ComplexArray StepCall::complexArray(int i, const char* message) {
    if (i == fieldSlot() || !value(i).number) throw Error(message);
    const StepValue& v = value(i);
    return {v.values.data(), v.rows, v.cols};
}

bool StepCall::isRealScalar(int i) const { return i != fieldSlot() && value(i).realScalar; }
bool StepCall::isDoubleScalar(int i) const { return i != fieldSlot() && value(i).doubleScalar; }

std::size_t StepCall::rows(int i) const { return i == fieldSlot() ? std::size_t(field_.n) : value(i).rows; }

std::size_t StepCall::columns(int i) const {
    // A field of n = 256 counts as 256 rows by 257 columns.
    return i == fieldSlot() ? std::size_t(field_.n) + 1 : value(i).cols;
}

bool StepCall::isMatrixOfSize(int i, std::size_t r, std::size_t c) const {
    if (i == fieldSlot()) return r == rows(i) && c == columns(i);
    const StepValue& v = value(i);
    return v.twoDimensional && v.rows == r && v.cols == c;
}

bool StepCall::isComplex(int i) const { return i == fieldSlot() ? !field_.isReal() : value(i).complex; }

bool StepCall::isText(int i) const { return i != fieldSlot() && value(i).text; }

std::string StepCall::text(int i) const {
    if (!isText(i)) throw Error("Argument " + std::to_string(i + 1) + " must be text.");
    return value(i).textValue;
}

void StepCall::forEachStep(int, const StepVisitor&) { throw Error("A step cannot run steps."); }

FieldOut& StepCall::newField(int outSlot, int n, const GridParams& params, Samples samples) {
    if (outSlot != 0) throw Error("A step makes one field.");
    GridParams p = params;
    p.n = n;
    // GridChecked is not an Error, so it passes through handlers that turn Errors into step
    // messages.
    if (!store_) throw GridChecked{n, p};
    made_ = &store_->newField(n, p, samples);
    return *made_;
}

// While an element is held, out is left untouched, so it may come without samples.
void StepCall::mapField(const FieldIn& in, SampleMapPtr map, FieldOut& out) {
    if (held_)
        *held_ = std::move(map);
    else
        Call::mapField(in, std::move(map), out);
}

double* StepCall::newReal(int, std::size_t rows, std::size_t cols) {
    // A deque keeps its elements in place as it grows, so pointers given out earlier stay valid
    // for the life of this call.
    return dropped_.emplace_back(rows * cols, 0.0).data();
}

double* StepCall::newScalar(int outSlot) { return newReal(outSlot, 1, 1); }

void StepCall::newStruct(int, const std::vector<StructEntry>&) {}

}  // namespace rw::system
