// Fout = RWForward(z,NewSize,NewNumber,Fin)
#include <limits>
#include <new>

#include "direct_integration.hpp"
#include "gateway.hpp"

namespace {

// Propagates a field by direct integration onto a grid whose size and dimension the caller
// chooses.
enum { Z, NEW_SIZE, NEW_NUMBER, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double z = call.scalar(Z);
    const double newSize = call.scalar(NEW_SIZE);
    const long long n = call.whole(NEW_NUMBER);
    if (n < 8) throw rw::Error("The minimum grid-dimension of a Raywright field is 8");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // A dimension that does not fit an int is reported as an allocation failure, before the cast
    // below.
    if (n > std::numeric_limits<int>::max()) throw std::bad_alloc();
    rw::GridParams params = rw::copiedParams(in.params);
    // The other parameters are carried over from the input in the copy.
    params.size = newSize;
    rw::propagateDirect(in, z, newSize, call.newField(0, static_cast<int>(n), params, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWForward, body)
