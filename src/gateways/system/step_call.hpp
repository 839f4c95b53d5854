// The third implementation of rw::Call, beside the two hosts': one step of a system run
// inside the core. Its arguments are values copied from the host's call when the steps
// are read; its field is the field the previous step left in the core, and its new field
// goes where the system says (a buffer of the core, or the host's output for the last
// step). So a step runs the same gateway body as the command. Host-free.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "call.hpp"

namespace rw::system {

// One argument of a step, as the host held it: what the body may ask of it and its values.
struct StepValue {
    bool number = false;        // numeric or logical: readable as a scalar and as arrays
    bool realScalar = false;    // passes the scalar check
    bool doubleScalar = false;  // a full double array of one element
    bool complex = false;
    bool twoDimensional = true;
    bool text = false;
    double scalarValue = 0;  // the value Call::scalar reads
    std::size_t rows = 0, cols = 0;
    std::vector<Complex> values;   // column-major; imaginary parts 0 where there are none
    std::vector<double> realParts;
    std::string textValue;

    // Argument i of a host's call, read through the host's own rules.
    static StepValue of(Call& host, int i);
};

// Where a running step's new field goes: samples for n x n (zero-filled, unless the store
// honours a step that writes them whole) and parameters.
class FieldStore {
public:
    virtual ~FieldStore() = default;
    virtual FieldOut& newField(int n, const GridParams& params, Samples samples) = 0;
};

// Thrown by a check run's newField: the body has checked all its arguments, and its
// output will have this grid.
struct GridChecked {
    int n;
    GridParams params;
};

class StepCall final : public Call {
public:
    // A run of the step on `field` whose new field comes from `store`; with a null store,
    // a check run: the field has no samples and newField ends the body (GridChecked).
    StepCall(const std::vector<StepValue>& arguments, const FieldIn& field, FieldStore* store,
             const Call& host);

    double scalar(int i) const override;
    void checkFieldKind(int i, const char* message = kNotAField) const override;
    int fieldSize(int i, const char* message = kNotAField) const override;
    FieldIn fieldAsStored(int i, const char* message = kNotAField) override;
    RealArray realArray(int i, const char* message) override;
    ComplexArray complexArray(int i, const char* message) override;
    bool isRealScalar(int i) const override;
    bool isDoubleScalar(int i) const override;
    std::size_t rows(int i) const override;
    std::size_t columns(int i) const override;
    bool isMatrixOfSize(int i, std::size_t rows, std::size_t cols) const override;
    bool isComplex(int i) const override;
    int argumentsGiven() const override { return fieldSlot() + 1; }
    bool isText(int i) const override;
    std::string text(int i) const override;
    void forEachStep(int i, const StepVisitor& visit) override;

    using Call::newField;
    FieldOut& newField(int outSlot, int n, const GridParams& params, Samples samples) override;
    std::vector<FieldOut*> newFieldList(int, int, int, const GridParams&, Samples) override {
        throw Error("A step makes one field.");
    }
    Complex* newComplexVector(int, std::size_t) override { throw Error("A step makes one field."); }
    // Outputs after the field (RWNormal's NC) are made and dropped.
    double* newReal(int outSlot, std::size_t rows, std::size_t cols) override;
    double* newVector(int outSlot, std::size_t count) override { return newReal(outSlot, count, 1); }
    double* newScalar(int outSlot) override;
    void newStruct(int outSlot, const std::vector<StructEntry>& entries) override;
    void newSteps(int, const std::vector<StepEntry>&) override {}
    void print(const std::string& text) const override { host_.print(text); }
    int outputsRequested() const override { return 1; }
    void finish() override {}

    // The field the body made (null until it made one).
    FieldOut* madeField() const { return made_; }

    // A pointwise step's body hands its element to `held` instead of applying it: the
    // system applies it later, fused with its neighbours.
    void holdMapIn(SampleMapPtr& held) { held_ = &held; }
    void mapField(const FieldIn& in, SampleMapPtr map, FieldOut& out) override;
    // Elements the body's own passes apply before and after its work.
    void fuse(FusedMaps maps) { fused_ = maps; }
    FusedMaps fusedMaps() const override { return fused_; }

private:
    int fieldSlot() const { return int(arguments_.size()); }
    const StepValue& value(int i) const;

    const std::vector<StepValue>& arguments_;
    FieldIn field_;
    FieldStore* store_;
    const Call& host_;
    FieldOut* made_ = nullptr;
    SampleMapPtr* held_ = nullptr;
    FusedMaps fused_;
    std::deque<std::vector<double>> dropped_;
};

}  // namespace rw::system
