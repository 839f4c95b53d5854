// Fout = RWPad(N2,Fin)
#include "gateway.hpp"
#include "pad.hpp"

#include <limits>
#include <new>

namespace {

enum { N2, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const long long n2 = call.whole(N2);
    // Even like every grid RWBegin makes: the propagators centre their transforms on it.
    if (n2 < 8 || n2 % 2 != 0) throw rw::Error("N2 must be an even whole number of at least 8.");
    const rw::FieldIn in = call.fieldAsStored(FIN);
    if (n2 > std::numeric_limits<int>::max()) throw std::bad_alloc();
    const int n = static_cast<int>(n2);
    rw::GridParams params = rw::copiedParams(in.params);
    params.size = rw::paddedSize(in.params.size, in.n, n);
    rw::padField(in, call.newField(0, n, params));
}

}  // namespace

RW_GATEWAY(RWPad, body)
