/*
 * Forms a Hermite-Gaussian mode from two tables of polynomial factors, one per axis, and a
 * Gaussian computed at each sample. gaussHermiteMap fills the tables once and columns only reads
 * them, so blocks of columns can be written independently. Neither it nor gaussHermite checks its
 * arguments, so checkGaussHermiteArguments has to come first.
 */
#include "gauss_hermite.hpp"

#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "error.hpp"

namespace rw {

double hermite(int order, double u) {
    double previous = 0.0, current = 1.0;  // H_-1 and H_0
    for (int k = 0; k < order; ++k) {
        // At k = 0 the second term vanishes, so the starting value of previous has no effect. For
        // order 2 at u = 1 the steps give 2, then 2 * 2 - 2 * 1 = 2.
        const double next = 2.0 * u * current - 2.0 * k * previous;
        previous = current;
        current = next;
    }
    return current;
}

// Negative orders pass, since hermite returns 1 for them.
void checkGaussHermiteArguments(long long n, long long m, double w0) {
    if (n > kMaxHermiteOrder || m > kMaxHermiteOrder)
        throw Error("mode orders must not exceed 269: larger Hermite polynomials overflow");
    if (w0 == 0.0) throw Error("beam waist w0 must not be zero");
}

namespace {

// The mode itself: the input samples are not read.
struct GaussHermiteMode {
    // One coordinate table serves both axes because the grid is square and the mode is centred on
    // it.
    std::vector<double> coordinate, rowFactor, columnFactor;
    double w0Squared, amplitude;
    template <class From>
    void columns(From, Complex* to, int size, int firstColumn, int endColumn) const {
        const double waistSquared = w0Squared, a = amplitude;
        const int rows = size;
        const double *const at = coordinate.data(), *const hRow = rowFactor.data(),
                           *const hColumn = columnFactor.data();
        Complex* const o = to;
        for (int col = firstColumn; col < endColumn; ++col) {
            const double x = at[col];
            const double xSquared = x * x;
            for (int row = 0; row < rows; ++row) {
                const double y = at[row];
                const double g = std::exp(-(xSquared + y * y) / waistSquared);
                o[std::size_t(col) * rows + row] = Complex(((hColumn[col] * hRow[row]) * g) * a, 0.0);
            }
        }
    }
};

}  // namespace

SampleMapPtr gaussHermiteMap(const GridParams& grid, int n, int m, double amplitude, double w0) {
    const int size = grid.n;
    // A negative w0 reverses the argument of both polynomials, which flips the mode's sign when n
    // + m is odd; the Gaussian sees only the square.
    const double s = std::sqrt(2.0) / w0;
    // The polynomial factors depend on the row or the column alone.
    GaussHermiteMode mode{std::vector<double>(size), std::vector<double>(size), std::vector<double>(size), w0 * w0,
                          amplitude};
    for (int i = 0; i < size; ++i) {
        mode.coordinate[i] = sampleCoordinate(i, size, grid.size);
        mode.rowFactor[i] = hermite(n, s * mode.coordinate[i]);
        mode.columnFactor[i] = hermite(m, s * mode.coordinate[i]);
    }
    return sampleMap(size, 15.0, std::move(mode));
}

void gaussHermite(const GridParams& grid, int n, int m, double amplitude, double w0,
                  FieldOut& out) {
    GridParams g = grid;
    // The tables must have out.n entries, as columns indexes them up to that size.
    g.n = out.n;
    const SampleMapPtr mode = gaussHermiteMap(g, n, m, amplitude, w0);
    forEachColumnBlock(out.n, out.n, mode->costPerSample(), [&](int firstColumn, int endColumn) {
        // The first argument only settles the template's source type; the mode ignores it.
        mode->columns(static_cast<const Complex*>(out.samples), out.samples, firstColumn, endColumn);
    });
}

}  // namespace rw
