// Fout = RWConvert(Fin)
#include "convert.hpp"
#include "gateway.hpp"

namespace {

// Passes the field to convertToNormal, which writes its result into a new field made from the
// input.
enum { FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::convertToNormal(in, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWConvert, body)
