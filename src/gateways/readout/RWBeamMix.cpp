// Fout = RWBeamMix(Fin1,Fin2)
#include "beam_mix.hpp"
#include "gateway.hpp"

namespace {

// Mixes two fields into one new field, which is made from the first.
enum { FIN1, FIN2 };

constexpr const char* kNotField1 = "Input field 1 is not a Raywright field.";
constexpr const char* kNotField2 = "Input field 2 is not a Raywright field.";

void body(rw::Call& call) {
    // Both arguments are checked before either field is fetched, each with its own message so the
    // caller learns which one is wrong.
    call.checkFieldKind(FIN1, kNotField1);
    call.checkFieldKind(FIN2, kNotField2);
    const rw::FieldIn in1 = call.fieldAsStored(FIN1, kNotField1);
    const rw::FieldIn in2 = call.fieldAsStored(FIN2, kNotField2);
    rw::beamMix(in1, in2, call.newField(in1, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWBeamMix, body)
