// Small dense complex matrices: the Schur form, its reordering and the eigenvectors of a
// triangular matrix, for the projected problems of Krylov eigen-solvers (a few dozen
// rows). Plain code of our own rather than LAPACK's, so that the bits of a result depend
// on neither the BLAS the machine has nor its threads. Host-free.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace rw::dense {

using Complex = std::complex<double>;

// A column-major rows x cols matrix.
struct Matrix {
    int rows = 0, cols = 0;
    std::vector<Complex> a;

    Matrix() = default;
    Matrix(int r, int c) : rows(r), cols(c), a(std::size_t(r) * std::size_t(c), Complex(0.0, 0.0)) {}
    static Matrix identity(int n);
    Complex& operator()(int r, int c) { return a[std::size_t(c) * rows + r]; }
    const Complex& operator()(int r, int c) const { return a[std::size_t(c) * rows + r]; }
    Complex* column(int c) { return a.data() + std::size_t(c) * rows; }
    const Complex* column(int c) const { return a.data() + std::size_t(c) * rows; }
};

// a * b.
Matrix product(const Matrix& a, const Matrix& b);
// The leading rows x cols block of `m`.
Matrix block(const Matrix& m, int row0, int col0, int rows, int cols);

// The Schur form of a square matrix: a = z t z^H with z unitary and t upper triangular.
// Returns false when the QR iteration does not settle (it does within 30 sweeps per
// eigenvalue on any matrix met in practice).
bool schur(const Matrix& a, Matrix& t, Matrix& z);

// Reorders a Schur form by unitary swaps of neighbouring diagonal entries so that the
// diagonal runs in the order of `before` (a strict weak order on eigenvalues): the
// largest first for `before(x, y) = |x| > |y|`. Keeps t = z^H a z.
template <class Before>
void sortSchur(Matrix& t, Matrix& z, Before&& before);

// Swaps the diagonal entries k and k + 1 of the Schur form (t, z).
void swapSchur(Matrix& t, Matrix& z, int k);

// The eigenvector x of the upper triangular t for its diagonal entry i (x(i) = 1, x(j) = 0
// for j > i), of unit norm.
std::vector<Complex> triangularEigenvector(const Matrix& t, int i);

// The eigenvectors of the upper triangular t for its entries [first, first + count), a
// cluster of equal values: for each, its own entry 1, the others of the cluster 0, and
// the entries above solved by back-substitution (not normalised).
std::vector<std::vector<Complex>> clusterEigenvectors(const Matrix& t, int first, int count);

// Euclidean norm, with no overflow for any finite entries.
double norm(const Complex* x, std::size_t count);

template <class Before>
void sortSchur(Matrix& t, Matrix& z, Before&& before) {
    const int n = t.rows;
    for (int target = 0; target < n; ++target) {
        int best = target;
        for (int i = target + 1; i < n; ++i)
            if (before(t(i, i), t(best, best))) best = i;
        for (int i = best; i > target; --i) swapSchur(t, z, i - 1);
    }
}

}  // namespace rw::dense
