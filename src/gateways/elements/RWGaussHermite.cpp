// Fout = RWGaussHermite(n,m,A,w0,Fin)
#include "gateway.hpp"
#include "gauss_hermite.hpp"

namespace {

// Builds a map from two whole-number orders, an amplitude and w0, and applies it to the input
// field.
enum { N_ORDER, M_ORDER, A, W0, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const long long n = call.whole(N_ORDER), m = call.whole(M_ORDER);
    const double amplitude = call.scalar(A), w0 = call.scalar(W0);
    // Must see the orders as long long, before the casts to int below, which rely on its upper
    // bound.
    rw::checkGaussHermiteArguments(n, m, w0);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    // Orders below 0 act as 0; above, they are bounded by the check.
    const int rowOrder = n < 0 ? 0 : static_cast<int>(n);
    const int columnOrder = m < 0 ? 0 : static_cast<int>(m);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    rw::GridParams grid = in.params;
    // The map receives only this grid, not the field, so the field's own size is set in the copy.
    grid.n = in.n;
    call.mapField(in, rw::gaussHermiteMap(grid, rowOrder, columnOrder, amplitude, w0), out);
}

}  // namespace

RW_GATEWAY(RWGaussHermite, body)
