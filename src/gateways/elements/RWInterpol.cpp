// Fout = RWInterpol(new_size,new_number,x_shift,y_shift,angle,magnification,Fin)
#include "gateway.hpp"
#include "interpol.hpp"

#include <limits>

namespace {

// Resamples a field onto a new grid: the body gathers the geometry, refuses unusable values, then
// gives interpolate an output of the requested dimension that starts from the input's parameters.
enum { NEW_SIZE, NEW_NUMBER, X_SHIFT, Y_SHIFT, ANGLE, MAGNIFICATION, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    rw::InterpolGeometry geometry;
    geometry.newSize = call.scalar(NEW_SIZE);
    const long long newNumber = call.whole(NEW_NUMBER);
    geometry.xShift = call.scalar(X_SHIFT);
    geometry.yShift = call.scalar(Y_SHIFT);
    geometry.angleDegrees = call.scalar(ANGLE);
    geometry.magnification = call.scalar(MAGNIFICATION);
    // The parameter column needs five rows.
    if (newNumber < 5) throw rw::Error("New grid dimension must be at least 5.");
    // The count stays a long long until this test, because the cast to int below could turn
    // 4294967301 into 5.
    if (newNumber > std::numeric_limits<int>::max())
        throw rw::Error("New grid dimension is too large for memory.");
    // Exactly zero is refused here; a negative magnification goes on to interpolate.
    if (geometry.magnification == 0.0) throw rw::Error("Magnification must not be zero.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::interpolate(in, geometry, call.newField(0, static_cast<int>(newNumber), in.params));
}

}  // namespace

RW_GATEWAY(RWInterpol, body)
