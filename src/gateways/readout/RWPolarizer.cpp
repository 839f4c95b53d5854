// Fout = RWPolarizer(Phi,Fx,Fy)
#include "gateway.hpp"
#include "polarizer.hpp"

namespace {

// Combines two field components at the angle phi into one field, made from the first; both are
// checked before any value is read.
enum { PHI, FX, FY };

void body(rw::Call& call) {
    call.checkFieldKind(FX);
    call.checkFieldKind(FY);
    const double phi = call.scalar(PHI);
    const rw::FieldIn fx = call.fieldAsStored(FX);
    const rw::FieldIn fy = call.fieldAsStored(FY);
    rw::polarizer(phi, fx, fy, call.newField(fx, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWPolarizer, body)
