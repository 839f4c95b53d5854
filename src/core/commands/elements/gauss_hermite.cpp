/*
 * Builds a real Hermite-Gaussian mode as a product of two tabulated polynomials and a Gaussian.
 * The recurrence runs once per row and once per column index, before the column blocks start; the
 * blocks only read those tables and write their own columns. The argument check is separate and is
 * not called by the fill, which divides by w0.
 */
#include "gauss_hermite.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

double hermite(int order, double u) {
    double previous = 0.0, current = 1.0;  // H_-1 and H_0
    // Step k turns H_k into H_(k+1). At k = 0 the starting 0 is also multiplied by 0, so it has no
    // effect. For u = 1 and order 3, current runs 1, 2, 2, -4.
    for (int k = 0; k < order; ++k) {
        const double next = 2.0 * u * current - 2.0 * k * previous;
        previous = current;
        current = next;
    }
    return current;
}

void checkGaussHermiteArguments(long long n, long long m, double w0) {
    // Negative orders pass; hermite treats them like order 0.
    if (n > kMaxHermiteOrder || m > kMaxHermiteOrder)
        throw Error("mode orders must not exceed 269: larger Hermite polynomials overflow");
    if (w0 == 0.0) throw Error("beam waist w0 must not be zero");
}

void gaussHermite(const GridParams& grid, int n, int m, double amplitude, double w0,
                  FieldOut& out) {
    const int size = out.n;
    const double s = std::sqrt(2.0) / w0;
    const double w0Squared = w0 * w0;
    // The polynomial factors depend on the row or the column alone.
    std::vector<double> coordinate(size), rowFactor(size), columnFactor(size);
    // One coordinate table serves both axes because the grid is square and centred.
    for (int i = 0; i < size; ++i) {
        coordinate[i] = sampleCoordinate(i, size, grid.size);
        rowFactor[i] = hermite(n, s * coordinate[i]);
        columnFactor[i] = hermite(m, s * coordinate[i]);
    }
    forEachColumnBlock(size, size, 15.0, [&](int firstColumn, int endColumn) {
        const double waistSquared = w0Squared, a = amplitude;
        const int rows = size;
        const double *const at = coordinate.data(), *const hRow = rowFactor.data(),
                           *const hColumn = columnFactor.data();
        Complex* const o = out.samples;
        for (int col = firstColumn; col < endColumn; ++col) {
            const double x = at[col];
            const double xSquared = x * x;
            for (int row = 0; row < rows; ++row) {
                const double y = at[row];
                const double g = std::exp(-(xSquared + y * y) / waistSquared);
                o[std::size_t(col) * rows + row] = Complex(((hColumn[col] * hRow[row]) * g) * a, 0.0);
            }
        }
    });
}

}  // namespace rw
