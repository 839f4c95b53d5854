// Fout=RWSteps(dz, Nsteps, n, Fin)
#include <limits>

#include "gateway.hpp"
#include "steps.hpp"

namespace {

enum { DZ, NSTEPS, INDEX, FIN };

constexpr const char* kIndexShape =
    "The complex refractive index array must be square and must have equal dimensions as the "
    "input field.";

void body(rw::Call& call) {
    if (!call.isRealScalar(DZ)) throw rw::Error("Z must be a real scalar.");
    if (!call.isRealScalar(NSTEPS)) throw rw::Error("Number of steps must be real scalar.");
    call.checkFieldKind(FIN);
    const double dz = call.scalar(DZ);
    const long long nsteps = call.whole(NSTEPS);
    if (nsteps < 0) throw rw::Error("Number of steps must be a positive number.");
    // A bound on the run time: beyond it a call would not end in any useful time.
    if (nsteps > std::numeric_limits<int>::max())
        throw rw::Error("Number of steps must be at most 2147483647.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    if (!call.isMatrixOfSize(INDEX, in.n, in.n)) throw rw::Error(kIndexShape);
    if (in.params.curvature != 0.0) throw rw::Error(rw::kStepsSpherical);  // before any copy
    // A real index is read as it is; a complex one (or another class) as complex doubles.
    constexpr const char* kNotNumeric = "The complex refractive index array must be numeric.";
    const rw::SampleSource index = call.isComplex(INDEX)
                                       ? rw::SampleSource(call.complexArray(INDEX, kNotNumeric).data)
                                       : rw::SampleSource::ofReal(call.realArray(INDEX, kNotNumeric).data);
    rw::propagateSteps(dz, nsteps, index, in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWSteps, body)
