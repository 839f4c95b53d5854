// G = RWGrid(Fin)
#include <cmath>

#include "gateway.hpp"
#include "grid_description.hpp"

namespace {

// Describes the grid of a field as a struct of sizes, axes and flags, without using its samples.
// The stored parameters are checked first, then rw::describeGrid derives the spacing, cell and
// axes from them. The x and fx axes come out as rows and y and fy as columns.
enum { FIN };

void body(rw::Call& call) {
    const rw::FieldIn in = call.fieldAsStored(FIN);
    const rw::GridParams& p = in.params;
    // Frequencies are 1/size apart: a grid without a finite extent has none.
    if (!std::isfinite(p.size) || p.size == 0.0) throw rw::Error("Grid size must be finite and not zero.");
    const rw::GridDescription g = rw::describeGrid(p, in.n);
    const std::size_t n = static_cast<std::size_t>(in.n);
    // The fraction is dropped before the count is reported and tested, so a stored 0.5 gives
    // fft_count 0 and spectral false.
    const long long fftCount = rw::truncateToWhole(p.fftCount);
    using E = rw::StructEntry;
    call.newStruct(0, {E::of("size", p.size),
                       E::of("lambda", p.lambda),
                       E::whole("N", in.n),
                       E::of("curvature", p.curvature),
                       E::whole("fft_count", fftCount),
                       E::of("spacing", g.spacing),
                       E::of("cell", g.cell),
                       E::matrix("x", 1, n, g.x),
                       E::matrix("y", n, 1, g.y),
                       E::matrix("fx", 1, n, g.fx),
                       E::matrix("fy", n, 1, g.fy),
                       E::of("spherical", p.curvature != 0),
                       E::of("spectral", fftCount != 0)});
}

}  // namespace

RW_GATEWAY(RWGrid, body)
