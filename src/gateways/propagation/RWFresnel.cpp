// Fout = RWFresnel(z,Fin)
#include "convolution_step.hpp"
#include "gateway.hpp"

namespace {

// Propagates a field over a positive distance with one convolution step.
enum { Z, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double z = call.scalar(Z);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(z > 0)) throw rw::Error("Argument must be larger than zero.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::convolutionStep(in, z, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWFresnel, body)
