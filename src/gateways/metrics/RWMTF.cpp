// [M,fx,fy] = RWMTF(Fin)
#include "gateway.hpp"
#include "mtf.hpp"

namespace {

// Computes the modulation transfer of a field as an n by n matrix, with its frequency axes on
// request.
enum { FIN };
enum { MTF, FX, FY };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const std::size_t n = std::size_t(in.n);
    rw::modulationTransfer(in, call.newReal(MTF, n, n));
    // Both axes hold the same values; only the row or column shape differs.
    if (call.outputsRequested() > FX) rw::frequencyAxis(in.params, call.newReal(FX, 1, n));
    if (call.outputsRequested() > FY) rw::frequencyAxis(in.params, call.newReal(FY, n, 1));
}

}  // namespace

RW_GATEWAY(RWMTF, body)
