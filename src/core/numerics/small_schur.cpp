#include "small_schur.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw::dense {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

double abs1(Complex x) { return std::abs(x.real()) + std::abs(x.imag()); }

// A plane rotation [c s; -conj(s) c] with real c that takes (f, g) to (r, 0).
struct Rotation {
    double c = 1.0;
    Complex s = 0.0;
};

Rotation rotationFor(Complex f, Complex g) {
    Rotation r;
    if (g == Complex(0.0, 0.0)) return r;
    const double af = std::abs(f);
    const double length = std::hypot(af, std::abs(g));
    if (af == 0.0) {
        r.c = 0.0;
        r.s = std::conj(g) / std::abs(g);
        return r;
    }
    r.c = af / length;
    r.s = (f / af) * std::conj(g) / length;
    return r;
}

// (x, y) <- (c x + s y, c y - conj(s) x), as LAPACK's zrot.
void rotate(Complex& x, Complex& y, double c, Complex s) {
    const Complex nx = c * x + s * y;
    y = c * y - std::conj(s) * x;
    x = nx;
}

// Rows k, k + 1 of m from column `from` on, by the rotation applied from the left.
void rotateRows(Matrix& m, int k, const Rotation& r, int from) {
    for (int j = from; j < m.cols; ++j) rotate(m(k, j), m(k + 1, j), r.c, r.s);
}

// Columns k, k + 1 of m in rows [0, to), by the rotation's conjugate transpose applied
// from the right.
void rotateColumns(Matrix& m, int k, const Rotation& r, int to) {
    for (int i = 0; i < to; ++i) rotate(m(i, k), m(i, k + 1), r.c, std::conj(r.s));
}

// Householder reduction to upper Hessenberg form, h = q^H a q, q accumulated into z.
void hessenberg(Matrix& h, Matrix& z) {
    const int n = h.rows;
    std::vector<Complex> v(std::size_t(std::max(n, 1)));
    for (int k = 0; k + 2 < n; ++k) {
        const int len = n - k - 1;
        const double alpha = norm(&h(k + 1, k), std::size_t(len));
        if (alpha == 0.0) continue;
        const Complex x0 = h(k + 1, k);
        const Complex phase = std::abs(x0) == 0.0 ? Complex(1.0, 0.0) : x0 / std::abs(x0);
        for (int i = 0; i < len; ++i) v[i] = h(k + 1 + i, k);
        v[0] += phase * alpha;
        const double vnorm = norm(v.data(), std::size_t(len));
        for (int i = 0; i < len; ++i) v[i] /= vnorm;
        // h <- (I - 2 v v^H) h on rows k+1.., then h <- h (I - 2 v v^H) on columns k+1..
        for (int j = k; j < n; ++j) {
            Complex dot = 0.0;
            for (int i = 0; i < len; ++i) dot += std::conj(v[i]) * h(k + 1 + i, j);
            for (int i = 0; i < len; ++i) h(k + 1 + i, j) -= 2.0 * v[i] * dot;
        }
        for (Matrix* m : {&h, &z}) {
            for (int r = 0; r < m->rows; ++r) {
                Complex dot = 0.0;
                for (int i = 0; i < len; ++i) dot += (*m)(r, k + 1 + i) * v[i];
                for (int i = 0; i < len; ++i) (*m)(r, k + 1 + i) -= 2.0 * dot * std::conj(v[i]);
            }
        }
        for (int i = k + 2; i < n; ++i) h(i, k) = 0.0;
    }
}

// The eigenvalue of the trailing 2 x 2 block [a b; c d] nearer to d (Wilkinson's shift).
Complex wilkinsonShift(Complex a, Complex b, Complex c, Complex d) {
    const Complex half = 0.5 * (a - d);
    const Complex root = std::sqrt(half * half + b * c);
    const Complex s1 = d - half + root, s2 = d - half - root;  // (a + d) / 2 +- root
    return std::abs(s1 - d) <= std::abs(s2 - d) ? s1 : s2;
}

}  // namespace

Matrix Matrix::identity(int n) {
    Matrix m(n, n);
    for (int i = 0; i < n; ++i) m(i, i) = 1.0;
    return m;
}

Matrix product(const Matrix& a, const Matrix& b) {
    Matrix c(a.rows, b.cols);
    for (int j = 0; j < b.cols; ++j)
        for (int l = 0; l < a.cols; ++l) {
            const Complex blj = b(l, j);
            if (blj == Complex(0.0, 0.0)) continue;
            for (int i = 0; i < a.rows; ++i) c(i, j) += a(i, l) * blj;
        }
    return c;
}

Matrix block(const Matrix& m, int row0, int col0, int rows, int cols) {
    Matrix b(rows, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i) b(i, j) = m(row0 + i, col0 + j);
    return b;
}

double norm(const Complex* x, std::size_t count) {
    double scale = 0.0;
    for (std::size_t i = 0; i < count; ++i) scale = std::max({scale, std::abs(x[i].real()), std::abs(x[i].imag())});
    if (scale == 0.0 || !std::isfinite(scale)) return scale;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += std::norm(x[i] / scale);
    return scale * std::sqrt(sum);
}

bool schur(const Matrix& a, Matrix& t, Matrix& z) {
    const int n = a.rows;
    t = a;
    z = Matrix::identity(n);
    hessenberg(t, z);
    int hi = n - 1;
    int sweeps = 0;
    while (hi > 0) {
        // The active block [lo, hi]: the first negligible subdiagonal entry at or below hi.
        int lo = hi;
        for (; lo > 0; --lo) {
            const double size = abs1(t(lo - 1, lo - 1)) + abs1(t(lo, lo));
            if (abs1(t(lo, lo - 1)) <= kEps * (size == 0.0 ? 1.0 : size)) {
                t(lo, lo - 1) = 0.0;
                break;
            }
        }
        if (lo == hi) {
            --hi;
            sweeps = 0;
            continue;
        }
        if (++sweeps > 30 * n) return false;
        Complex shift = wilkinsonShift(t(hi - 1, hi - 1), t(hi - 1, hi), t(hi, hi - 1), t(hi, hi));
        if (sweeps % 10 == 0) shift = t(hi, hi) + 0.75 * std::abs(t(hi, hi - 1));  // exceptional shift
        // One implicit single-shift QR sweep over [lo, hi], chasing the bulge down.
        Complex f = t(lo, lo) - shift, g = t(lo + 1, lo);
        for (int k = lo; k < hi; ++k) {
            const Rotation r = rotationFor(f, g);
            rotateRows(t, k, r, k == lo ? lo : k - 1);
            rotateColumns(t, k, r, std::min(k + 2, hi) + 1);
            rotateColumns(z, k, r, n);
            if (k > lo) t(k + 1, k - 1) = 0.0;
            if (k + 1 < hi) {
                f = t(k + 1, k);
                g = t(k + 2, k);
            }
        }
    }
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i) t(i, j) = 0.0;
    return true;
}

void swapSchur(Matrix& t, Matrix& z, int k) {
    const Complex t11 = t(k, k), t22 = t(k + 1, k + 1);
    const Rotation r = rotationFor(t(k, k + 1), t22 - t11);
    if (k + 2 < t.cols) rotateRows(t, k, r, k + 2);
    rotateColumns(t, k, r, k);
    rotateColumns(z, k, r, z.rows);
    t(k, k) = t22;
    t(k + 1, k + 1) = t11;
}

std::vector<Complex> triangularEigenvector(const Matrix& t, int i) {
    const int n = t.rows;
    std::vector<Complex> x(std::size_t(n), Complex(0.0, 0.0));
    x[i] = 1.0;
    double size = 0.0;
    for (int j = 0; j < n; ++j) size = std::max(size, abs1(t(j, j)));
    const double smallest = std::max(kEps * size, std::numeric_limits<double>::min());
    const Complex lambda = t(i, i);
    for (int j = i - 1; j >= 0; --j) {
        Complex sum = 0.0;
        for (int l = j + 1; l <= i; ++l) sum += t(j, l) * x[l];
        Complex d = t(j, j) - lambda;
        if (abs1(d) < smallest) d = smallest;  // a repeated eigenvalue: any nearby shift serves
        x[j] = -sum / d;
    }
    const double length = norm(x.data(), x.size());
    for (Complex& v : x) v /= length;
    return x;
}

std::vector<std::vector<Complex>> clusterEigenvectors(const Matrix& t, int first, int count) {
    std::vector<std::vector<Complex>> vectors;
    for (int i = first; i < first + count; ++i) {
        std::vector<Complex> x(std::size_t(t.rows), Complex(0.0, 0.0));
        x[i] = 1.0;
        const Complex lambda = t(i, i);
        for (int row = first - 1; row >= 0; --row) {
            Complex sum = 0.0;
            for (int c = row + 1; c < first + count; ++c) sum += t(row, c) * x[c];
            x[row] = -sum / (t(row, row) - lambda);
        }
        vectors.push_back(std::move(x));
    }
    return vectors;
}

}  // namespace rw::dense
