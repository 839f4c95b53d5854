// Intens = RWIntensity(flag,Fin)
#include "gateway.hpp"
#include "intensity.hpp"

namespace {

// Returns the intensity of a field as an n by n real matrix on one of three scales.
enum { FLAG, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const long long flag = call.whole(FLAG);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // This range check keeps the cast to IntensityScale below within 0 to 2.
    if (flag < 0 || flag > 2) throw rw::Error(" flag must be 0, 1, or 2");
    double* out = call.newReal(0, in.n, in.n);
    rw::intensity(in, static_cast<rw::IntensityScale>(flag), out);
}

}  // namespace

RW_GATEWAY(RWIntensity, body)
