// Fout = RWGain(Isat,gain,L,Fin)
#include "gateway.hpp"
#include "gain_sheet.hpp"

namespace {

// Applies the map that gainSheetMap builds from a saturation value, a gain and a length.
enum { ISAT, GAIN, L, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double saturation = call.scalar(ISAT), gain = call.scalar(GAIN);
    const double length = call.scalar(L);  // outside the scalar check: first element
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    // Going through mapField lets a system of steps join this map with neighbouring pointwise ones
    // in one pass.
    call.mapField(in, rw::gainSheetMap(in, saturation, gain, length), out);
}

}  // namespace

RW_GATEWAY(RWGain, body)
