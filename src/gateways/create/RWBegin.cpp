// F = RWBegin(size,lambda,N)
#include "begin.hpp"
#include "gateway.hpp"

#include <limits>

namespace {

enum { SIZE, LAMBDA, N_ARG };

// whole() turns NaN into 0, which the first test refuses, and saturates 1e30 at 2^62, which is
// even and so reaches the size test. That test must stay ahead of the cast to int.
void body(rw::Call& call) {
    const double size = call.scalar(SIZE);
    const double lambda = call.scalar(LAMBDA);
    const long long n = call.whole(N_ARG);
    if (n < 8) throw rw::Error("Grid dimension must be larger than 8x8 points.");
    if (n % 2 != 0) throw rw::Error("Grid dimension must be an even number.");
    if (n > std::numeric_limits<int>::max()) throw rw::Error("Grid dimension is too large for memory.");
    rw::GridParams params;
    params.size = size;
    params.lambda = lambda;
    rw::begin(call.newField(0, static_cast<int>(n), params, rw::Samples::writtenWhole));
}

}  // namespace

RW_GATEWAY(RWBegin, body)
