// Fout = RWRandomIntensity(seed,Fin)
#include "gateway.hpp"
#include "random.hpp"
#include "random_screen.hpp"

namespace {

// Applies a map built from a whole-number seed to the input field.
enum { SEED, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    // Truncated toward zero, so 7.9 and 7 pass on the same number; NaN counts as 0.
    const std::uint32_t seed = rw::seedFromWhole(call.whole(SEED));
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    call.mapField(in, rw::randomIntensityMap(in, seed), out);
}

}  // namespace

RW_GATEWAY(RWRandomIntensity, body)
