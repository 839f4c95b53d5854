// Fout = RWCircApertureArea(R,x_shift,y_shift,Fin)
#include "area_aperture.hpp"
#include "gateway.hpp"

namespace {

// Hands a radius and two shifts to circularApertureByArea, which fills the new field.
enum { R, X_SHIFT, Y_SHIFT, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double radius = call.scalar(R), xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // This bypasses mapField, so the routine itself must cover every sample of the possibly
    // unfilled output.
    rw::circularApertureByArea(in, radius, xShift, yShift, call.newField(in, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWCircApertureArea, body)
