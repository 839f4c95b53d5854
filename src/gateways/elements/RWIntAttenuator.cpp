// Fout=RWIntAttenuator(R,Fin)
#include "gateway.hpp"
#include "smooth_amplitude.hpp"

namespace {

// Applies the map that attenuatorMap builds from one real factor.
enum { R, FIN };

void body(rw::Call& call) {
    // Runs first, so a non-field is refused before the factor is read.
    call.checkFieldKind(FIN);
    const double factor = call.scalar(R);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::attenuatorMap(in, factor), out);
}

}  // namespace

RW_GATEWAY(RWIntAttenuator, body)
