// The argument checks and the call of the stack routine that RWReflectMultilayer and
// RWTransmitMultilayer share; they differ only in the coefficient they apply.
#pragma once

#include "gateway.hpp"
#include "multilayer.hpp"

namespace rw {

// Reads a layer stack and a field from the call, and applies the stack's coefficient chosen by
// `which` to the field. Scalars and array shapes are checked before the field is read, and the
// layer values are converted only after that. The filled LayerStack then goes to stackMap, whose
// map takes the input to the new field.
inline void runStackCommand(Call& call, StackCoefficient which) {
    enum { POLARISATION, INCIDENT, SUBSTRATE, LAYER_INDEX, THICKNESS, ANGLE, FIN };
    if (!call.isRealScalar(POLARISATION)) throw Error("Polarisation state must be a real scalar.");
    if (!call.isRealScalar(INCIDENT)) throw Error("Incident refractive index must be a real scalar.");
    constexpr const char* kSubstrate = "Substrate refractive index must be a (complex) scalar.";
    if (!call.isDoubleScalar(SUBSTRATE)) throw Error(kSubstrate);
    if (!call.isRealScalar(ANGLE)) throw Error("angle of incidence must be a real scalar.");
    LayerStack stack;
    const long long polarisation = call.whole(POLARISATION);
    stack.incidentIndex = call.scalar(INCIDENT);
    // The scalar check above guarantees the one element read here.
    const Complex substrate = call.complexArray(SUBSTRATE, kSubstrate).data[0];
    stack.substrateIndex = {substrate.real(), substrate.imag()};
    stack.angle = call.scalar(ANGLE);
    if (call.columns(LAYER_INDEX) != 1) throw Error("Expects one column in refractive index vector.");
    if (call.isComplex(THICKNESS)) throw Error("layer thickness must be a real vector");
    if (call.columns(THICKNESS) != 1) throw Error("Expects one column in layer thickness vector.");
    // Equal lengths let the single count stack.layers serve both arrays. Two 0 by 1 arrays pass as
    // a stack of no layers, while a 0 by 0 array already fails the one-column test.
    if (call.rows(LAYER_INDEX) != call.rows(THICKNESS))
        throw Error("Layer thickness and layer index vectors nust have equal lengths.");
    const FieldIn in = call.fieldAsStored(FIN);
    // Any numeric class is taken, converted to doubles.
    stack.layerIndex = call.complexArray(LAYER_INDEX, "Refractive index vector must be numeric.").data;
    stack.thickness = call.realArray(THICKNESS, "Layer thickness vector must be numeric.").data;
    stack.layers = call.rows(LAYER_INDEX);
    FieldOut& out = call.newField(in, Samples::writtenWhole);
    call.mapField(in, stackMap(which, polarisation, stack, in), out);
}

}  // namespace rw
