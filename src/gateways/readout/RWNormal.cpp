// [Fout,NC] = RWNormal(Fin)
#include "gateway.hpp"
#include "normal.hpp"

namespace {

// Normalizes a field into a new one and stores the value that normalizeField returns as the second
// output.
enum { FIN };
enum { FOUT, NC };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    double* nc = call.newScalar(NC);
    *nc = rw::normalizeField(in, out);
}

}  // namespace

RW_GATEWAY(RWNormal, body)
