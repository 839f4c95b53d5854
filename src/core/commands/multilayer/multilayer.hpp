// Reflection and transmission of a stack of thin films by characteristic matrices, and
// the multiplication of a field by the stack's coefficient. Host-free.
#pragma once

#include <cstddef>

#include "complex_pair.hpp"
#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

enum class StackCoefficient { Reflection, Transmission };

struct LayerStack {
    double incidentIndex = 1.0;      // N0, real
    ComplexPair substrateIndex{};    // Ns
    const Complex* layerIndex = nullptr;    // n_1 .. n_L, the first next to the incident medium
    const double* thickness = nullptr;      // d_1 .. d_L, in the unit of the wavelength
    std::size_t layers = 0;
    double angle = 0.0;              // angle of incidence in the incident medium, radians
};

// r, or t scaled by sqrt(|eta_s / eta_0|), for polarisation 0 (s) or 1 (p). Throws
// rw::Error "Polarization state must be 0 or 1." for any other polarisation.
ComplexPair stackCoefficient(StackCoefficient which, long long polarisation,
                             const LayerStack& stack, double lambda);

// The same as an element (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr stackMap(StackCoefficient which, long long polarisation, const LayerStack& stack, const FieldIn& in);

// out = in times the stack's coefficient, sample by sample.
void applyStack(StackCoefficient which, long long polarisation, const LayerStack& stack,
                const FieldIn& in, FieldOut& out);

}  // namespace rw
