// SR = RWStrehl(Fin)
#include "gateway.hpp"
#include "strehl.hpp"

namespace {

// Computes the Strehl ratio of a field and returns it as one scalar.
enum { FIN };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    double* sr = call.newScalar(0);
    *sr = rw::strehlRatio(in);
}

}  // namespace

RW_GATEWAY(RWStrehl, body)
