// [M,fx,fy] = RWMTF(Fin)
// [Mx,My,nu] = RWMTF(Fin,nu)
#include "gateway.hpp"
#include "mtf.hpp"

namespace {

// Computes the modulation transfer of a field in one of two forms, chosen by whether a second
// argument is given. Without it the outputs are the full n by n map and its two frequency axes;
// with it they are two slices at the given frequencies. The output positions therefore have two
// sets of names.
enum { FIN, NU };
enum { MTF, FX, FY };
enum { ALONG_X, ALONG_Y };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const std::size_t n = std::size_t(in.n);
    if (call.argumentsGiven() > NU) {
        // The two slices at the frequencies asked for, in their shape.
        if (call.isComplex(NU)) throw rw::Error("Frequencies must be real numbers.");
        const rw::RealArray nu = call.realArray(NU, "Frequencies must be real numbers.");
        double* mx = call.newReal(ALONG_X, nu.rows, nu.cols);
        double* my = call.outputsRequested() > ALONG_Y ? call.newReal(ALONG_Y, nu.rows, nu.cols) : nullptr;
        // The slice routine takes a destination for both directions, so a scratch vector stands in
        // when the second output is not requested.
        std::vector<double> unused(my ? 0 : nu.count());
        rw::modulationTransferAt(in, nu.data, nu.count(), mx, my ? my : unused.data());
        if (call.outputsRequested() > FY) {
            double* asked = call.newReal(FY, nu.rows, nu.cols);
            for (std::size_t k = 0; k < nu.count(); ++k) asked[k] = nu.data[k];
        }
        return;
    }
    rw::modulationTransfer(in, call.newReal(MTF, n, n));
    if (call.outputsRequested() > FX) rw::frequencyAxis(in.params, call.newReal(FX, 1, n));
    if (call.outputsRequested() > FY) rw::frequencyAxis(in.params, call.newReal(FY, n, 1));
}

}  // namespace

RW_GATEWAY(RWMTF, body)
