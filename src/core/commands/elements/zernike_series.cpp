/*
 * Multiplies the samples inside a disc by exp(i phi), phi being a weighted sum of Noll's Zernike
 * terms, and passes the rest through. The map function tabulates the coordinates once and packs
 * them with the basis and the coefficients into an element; the direct function builds that same
 * element and runs it at once.
 */
#include "zernike_series.hpp"

#include <cmath>
#include <vector>

#include "noll_zernike.hpp"

namespace rw {
namespace {

struct ZernikeSeriesPhase {
    NollBasis basis;
    std::vector<double> c;
    std::vector<double> positions;  // x of the columns, y of the rows
    double radius;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        // The lambda holds pointers into this object, which must stay in place until mapColumns
        // returns. One table serves both axes because the grid is square.
        mapColumns([basis = &basis, c = c.data(), at = positions.data(), r = radius, rSquared = radius * radius,
                    none = c.empty()](int row, int col, Complex v) {
            const double x = at[col], y = at[row];
            // An empty series returns the sample untouched, and the negated test does the same for
            // a NaN distance.
            if (none || !(x * x + y * y <= rSquared)) return v;
            const double phi = basis->series(c, x / r, y / r);
            const double cp = std::cos(phi), sp = std::sin(phi);
            return Complex(v.real() * cp - v.imag() * sp, v.real() * sp + v.imag() * cp);
        }, from, to, n, first, end);
    }
};

}  // namespace

SampleMapPtr zernikeSeriesMap(const FieldIn& in, const double* c, std::size_t count, double radius) {
    const int n = in.n;
    std::vector<double> positions(n);
    for (int i = 0; i < n; ++i) positions[i] = sampleCoordinate(i, n, in.params.size);
    // Per sample inside: the basis, about 5 ns a term, and a sine-cosine pair.
    const double costPerSample = 30.0 + 5.0 * double(count);
    return sampleMap(n, costPerSample,
                     ZernikeSeriesPhase{NollBasis{int(count)}, std::vector<double>(c, c + count),
                                        std::move(positions), radius});
}

void zernikeSeries(const FieldIn& in, const double* c, std::size_t count, double radius, FieldOut& out) {
    runSampleMap(in, *zernikeSeriesMap(in, c, count, radius), out);
}

}  // namespace rw
