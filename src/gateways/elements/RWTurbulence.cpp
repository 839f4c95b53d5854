// Fout = RWTurbulence(r0,L0,l0,seed,Fin)
#include "gateway.hpp"
#include "turbulence.hpp"

namespace {

enum { R0, OUTER, INNER, SEED, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    rw::TurbulenceSpectrum spectrum;
    spectrum.r0 = call.scalar(R0);
    spectrum.outerScale = call.scalar(OUTER);
    spectrum.innerScale = call.scalar(INNER);
    rw::checkTurbulenceSpectrum(spectrum);
    const std::uint64_t seed = rw::turbulenceSeed(call.scalar(SEED));
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::checkTurbulenceField(in.params);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    // The screen is computed in out's samples; held in a system's run (out has none yet).
    call.mapField(in, rw::turbulenceMap(in, spectrum, seed, out.samples), out);
}

}  // namespace

RW_GATEWAY(RWTurbulence, body)
