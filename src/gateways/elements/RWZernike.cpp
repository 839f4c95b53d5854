// Fout = RWZernike(n,m,R,A,Fin)
#include "gateway.hpp"
#include "zernike.hpp"

namespace {

// Applies the Zernike map of orders n and m, with the given radius and amplitude, to the input
// field; the orders are checked as long long, before the casts to int could change them.
enum { N_ORDER, M_ORDER, R, A, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const long long n = call.whole(N_ORDER), m = call.whole(M_ORDER);
    const double radius = call.scalar(R), amplitude = call.scalar(A);
    const rw::FieldIn in = call.fieldAsStored(FIN);
    rw::FieldOut& out = call.newField(in, rw::Samples::writtenWhole);
    rw::checkZernikeOrders(n, m);
    call.mapField(in, rw::zernikeMap(in, static_cast<int>(n), static_cast<int>(m), radius, amplitude), out);
}

}  // namespace

RW_GATEWAY(RWZernike, body)
