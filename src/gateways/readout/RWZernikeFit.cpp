// c = RWZernikeFit(J,R,Fin)
#include <algorithm>

#include "gateway.hpp"
#include "noll_zernike.hpp"
#include "zernike_fit.hpp"

namespace {

// Fits Zernike terms to a field and returns the coefficients as a vector.
enum { J, R, FIN };

void body(rw::Call& call) {
    call.checkFieldKind(FIN);
    const double terms = call.scalar(J), radius = call.scalar(R);
    // The term count and radius are checked before the field is fetched for the fit.
    const int count = rw::nollTermCount(terms);
    rw::checkNollRadius(radius);
    const std::vector<double> c = rw::zernikeFit(call.fieldAsStored(FIN), count, radius);
    std::copy(c.begin(), c.end(), call.newVector(0, c.size()));
}

}  // namespace

RW_GATEWAY(RWZernikeFit, body)
