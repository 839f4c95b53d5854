// Fout = RWRandomPhase(seed,max,Fin)
#include "gateway.hpp"
#include "random.hpp"
#include "random_screen.hpp"

namespace {

// Applies a map built from a seed and a whole-number maximum to the input field.
enum { SEED, MAX, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const std::uint32_t seed = rw::seedFromWhole(call.whole(SEED));
    // Truncated toward zero: 2.7 becomes 2, and 0.9 becomes 0.
    const long long maxPhase = call.whole(MAX);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::randomPhaseMap(in, seed, maxPhase), out);
}

}  // namespace

RW_GATEWAY(RWRandomPhase, body)
