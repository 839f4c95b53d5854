// The gateway body shared by the four profile commands, Fout = RWx(Profile, Fin):
// the field check on argument 2, then the profile's shape, then the profile's values.
#pragma once

#include "gateway.hpp"
#include "profile.hpp"

namespace rw {

template <ProfileEffect effect>
void profileGatewayBody(Call& call) {
    enum { PROFILE, FIN };
    call.checkFieldKind(FIN);
    const FieldIn in = call.fieldAsStored(FIN);
    // The shape first, so a wrong-sized array of another class is never converted.
    if (!call.isMatrixOfSize(PROFILE, in.n, in.n)) throw Error(profileShapeMessage(effect));
    const RealArray profile = call.realArray(PROFILE, profileKindMessage(effect));
    FieldOut& out = call.newField(in, Samples::writtenWhole);
    call.mapField(in, profileMap(effect, in, profile.data), out);
}

}  // namespace rw
