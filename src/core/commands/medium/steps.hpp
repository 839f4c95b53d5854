// Finite-difference propagation through a medium of complex refractive index: an
// alternating-direction implicit (Peaceman-Rachford) scheme for the paraxial wave
// equation, with an absorbing layer near the grid edges. Host-free.
#pragma once

#include "field.hpp"
#include "sample_source.hpp"

namespace rw {

inline constexpr const char* kStepsSpherical = "Spherical coordinates not allowed. Use RWConvert first.";

// Propagates `in` (real or complex samples) over nsteps * dz through the medium `index`
// (in.n x in.n values, real or complex, element (r, c) at c * n + r) into `out`, which
// holds in.n x in.n samples. The lines of each sweep are shared out among threads in
// fixed chunks; results do not depend on the thread count. Throws
// rw::Error for a field in spherical coordinates, before any scratch memory is taken;
// scratch memory comes from std::vector (std::bad_alloc when it runs out).
void propagateSteps(double dz, long long nsteps, const SampleSource& index, const FieldIn& in,
                    FieldOut& out);

}  // namespace rw
