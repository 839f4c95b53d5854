// Fout = RWFocalPlane(f,window,n,Fin)
#include <cmath>
#include <limits>
#include <new>

#include "focal_plane.hpp"
#include "gateway.hpp"
#include "thin_phase.hpp"

namespace {

// Computes the field in the focal plane of a lens on a grid the caller chooses, with its own
// window size and point count. All arguments and the input grid are checked before the output is
// allocated.
enum { F, WINDOW, N_OUT, FIN };

bool positiveFinite(double v) { return std::isfinite(v) && v > 0; }

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double f = call.scalar(F);
    const double window = call.scalar(WINDOW);
    const long long n = call.whole(N_OUT);
    if (!positiveFinite(f)) throw rw::Error("Focal length f must be positive and finite.");
    if (!positiveFinite(window)) throw rw::Error("Window size must be positive and finite.");
    if (n < 8) throw rw::Error("The minimum grid-dimension of a Raywright field is 8");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // A negative size passes here, unlike a negative wavelength below.
    if (!std::isfinite(in.params.size) || in.params.size == 0.0)
        throw rw::Error("Grid size must be finite and not zero.");
    if (!positiveFinite(in.params.lambda)) throw rw::Error("Wavelength must be positive and finite.");
    if (in.params.curvature != 0.0) throw rw::Error(rw::kNoSphericalCoordinates);
    // Must come before the cast to int, which cannot hold a larger n.
    if (n > std::numeric_limits<int>::max()) throw std::bad_alloc();
    rw::GridParams params = rw::copiedParams(in.params);
    // The other parameters come from the input's copy; the output's extent is the window.
    params.size = window;
    rw::focalPlane(in, f, window, call.newField(0, static_cast<int>(n), params, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWFocalPlane, body)
