#include "zernike_series.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "noll_zernike.hpp"

namespace rw {

void zernikeSeries(const FieldIn& in, const double* c, std::size_t count, double radius, FieldOut& out) {
    const NollBasis basis{int(count)};
    const int n = in.n;
    std::vector<double> positions(n);  // x of the columns, y of the rows
    for (int i = 0; i < n; ++i) positions[i] = sampleCoordinate(i, n, in.params.size);
    // Per sample inside: the basis, about 5 ns a term, and a sine-cosine pair.
    const double costPerSample = 30.0 + 5.0 * double(count);
    mapSamples(in, out, costPerSample,
               [basis = &basis, c, at = positions.data(), r = radius, rSquared = radius * radius,
                none = count == 0](int row, int col, Complex v) {
                   const double x = at[col], y = at[row];
                   if (none || !(x * x + y * y <= rSquared)) return v;
                   const double phi = basis->series(c, x / r, y / r);
                   const double cp = std::cos(phi), sp = std::sin(phi);
                   return Complex(v.real() * cp - v.imag() * sp, v.real() * sp + v.imag() * cp);
               });
}

}  // namespace rw
