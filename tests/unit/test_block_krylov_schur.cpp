// The small Schur decomposition and the block Krylov-Schur solver on operators whose
// eigenvalues are known by construction: a degenerate pair that a start vector holds no
// part of, which one Krylov sequence cannot see and a block or fresh vectors find.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "block_krylov_schur.hpp"
#include "small_schur.hpp"
#include "tall_blocks.hpp"
#include "thread_count.hpp"

namespace {

using rw::dense::Complex;
using rw::dense::Matrix;

Matrix pseudoRandomMatrix(int n, std::uint64_t stream) {
    Matrix a(n, n);
    rw::tall::fillPseudoRandom(a.a.data(), a.a.size(), stream);
    return a;
}

double maxAbsDifference(const Matrix& a, const Matrix& b) {
    double d = 0.0;
    for (std::size_t k = 0; k < a.a.size(); ++k) d = std::max(d, std::abs(a.a[k] - b.a[k]));
    return d;
}

Matrix conjugateTranspose(const Matrix& a) {
    Matrix t(a.cols, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j) t(j, i) = std::conj(a(i, j));
    return t;
}

TEST(SmallSchur, FactorsSortsAndGivesEigenvectors) {
    for (int n : {1, 2, 7, 40}) {
        const Matrix a = pseudoRandomMatrix(n, 7 + n);
        Matrix t, z;
        ASSERT_TRUE(rw::dense::schur(a, t, z));
        rw::dense::sortSchur(t, z, [](Complex x, Complex y) { return std::abs(x) > std::abs(y); });
        EXPECT_LT(maxAbsDifference(rw::dense::product(rw::dense::product(z, t), conjugateTranspose(z)), a), 1e-13 * n);
        EXPECT_LT(maxAbsDifference(rw::dense::product(conjugateTranspose(z), z), Matrix::identity(n)), 1e-13 * n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < i; ++j) EXPECT_EQ(t(i, j), Complex(0.0, 0.0));
            if (i > 0) {
                EXPECT_GE(std::abs(t(i - 1, i - 1)), std::abs(t(i, i)));
            }
            // a (z x) = lambda (z x)
            const std::vector<Complex> x = rw::dense::triangularEigenvector(t, i);
            Matrix v(n, 1);
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) v(r, 0) += z(r, c) * x[c];
            const Matrix av = rw::dense::product(a, v);
            double residual = 0.0;
            for (int r = 0; r < n; ++r) residual = std::max(residual, std::abs(av(r, 0) - t(i, i) * v(r, 0)));
            EXPECT_LT(residual, 1e-12 * n) << "n " << n << " eigenvalue " << i;
        }
    }
}

// A = Q (D + N) Q^H: Q two Householder reflections (dense, unitary), D the eigenvalues,
// N a superdiagonal coupling from index 3 on (non-normal, eigenvalues still D). e_2, one
// member of the pair d_1 = d_2, receives nothing from the others, so a start without it
// keeps a single Krylov sequence out of it in exact arithmetic.
struct KnownOperator {
    std::size_t length;
    std::vector<Complex> d, u1, u2;

    explicit KnownOperator(std::size_t n) : length(n), d(n), u1(n), u2(n) {
        rw::tall::fillPseudoRandom(u1.data(), n, 101);
        rw::tall::fillPseudoRandom(u2.data(), n, 102);
        for (auto* u : {&u1, &u2}) rw::tall::scale(u->data(), 1.0 / rw::tall::columnNorm(u->data(), n), n);
        const double top[] = {0.95, 0.9, 0.9, 0.85, 0.8};
        for (std::size_t i = 0; i < n; ++i)
            d[i] = i < 5 ? Complex(top[i], 0.0) : std::polar(0.6 * double(n - i) / double(n), 2.4 * double(i));
    }
    void reflect(std::vector<Complex>& x, const std::vector<Complex>& u) const {
        Complex dot = 0.0;
        for (std::size_t i = 0; i < length; ++i) dot += std::conj(u[i]) * x[i];
        for (std::size_t i = 0; i < length; ++i) x[i] -= 2.0 * u[i] * dot;
    }
    void apply(const Complex* in, Complex* out) const {
        std::vector<Complex> x(in, in + length);
        reflect(x, u2);  // Q^H = H2 H1 with Q = H1 H2
        reflect(x, u1);
        std::vector<Complex> y(length);
        for (std::size_t i = 0; i < length; ++i) y[i] = d[i] * x[i] + (i >= 3 && i + 1 < length ? 0.1 * x[i + 1] : 0.0);
        reflect(y, u2);
        reflect(y, u1);
        std::copy(y.begin(), y.end(), out);
    }
    // Q times the coordinates c.
    std::vector<Complex> fromCoordinates(std::vector<Complex> c) const {
        reflect(c, u2);
        reflect(c, u1);
        return c;
    }
};

std::vector<double> magnitudes(const rw::eigen::Result& r) {
    std::vector<double> m;
    for (int i = 0; i < r.count; ++i) m.push_back(std::abs(r.schur(i, i)));
    return m;
}

TEST(BlockKrylovSchur, FindsThePairAStartVectorHoldsNoPartOf) {
    const KnownOperator op(3000);
    std::vector<Complex> coordinates(op.length, Complex(1.0, 0.0));
    coordinates[2] = 0.0;
    const std::vector<Complex> start = op.fromCoordinates(coordinates);
    const rw::eigen::Apply apply = [&](const Complex* x, Complex* y) { op.apply(x, y); };
    // A block of two, or one start vector and a fresh one once the wanted have converged.
    // (One start vector alone finds the partner only as far as rounding brings it in.)
    struct Case {
        int block, fresh;
    };
    for (const Case c : {Case{2, 0}, Case{1, 1}}) {
        rw::eigen::Settings s;
        s.wanted = 3;
        s.block = c.block;
        s.freshVectors = c.fresh;
        s.accurate = [](Complex, double, double residual) { return residual < 1e-10; };
        const rw::eigen::Result r = rw::eigen::largestEigenvalues(apply, start.data(), op.length, s);
        const std::vector<double> m = magnitudes(r);
        ASSERT_GE(m.size(), 3u);
        EXPECT_NEAR(m[0], 0.95, 1e-9);
        EXPECT_NEAR(m[1], 0.9, 1e-9);
        EXPECT_NEAR(m[2], 0.9, 1e-9) << "block " << c.block << " fresh " << c.fresh;
        // The Schur vectors are orthonormal and span an invariant subspace.
        for (int i = 0; i < r.count; ++i) {
            const Complex* q = r.basis.data() + std::size_t(i) * op.length;
            EXPECT_NEAR(rw::tall::columnNorm(q, op.length), 1.0, 1e-12);
            for (int l = 0; l < i; ++l) {
                const Complex* ql = r.basis.data() + std::size_t(l) * op.length;
                Complex dot = 0.0;
                for (std::size_t e = 0; e < op.length; ++e) dot += std::conj(ql[e]) * q[e];
                EXPECT_LT(std::abs(dot), 1e-13) << "columns " << l << " and " << i;
            }
            std::vector<Complex> aq(op.length);
            op.apply(q, aq.data());
            for (int l = 0; l < r.count; ++l) {
                const Complex* ql = r.basis.data() + std::size_t(l) * op.length;
                Complex dot = 0.0;
                for (std::size_t e = 0; e < op.length; ++e) dot += std::conj(ql[e]) * aq[e];
                for (std::size_t e = 0; e < op.length; ++e) aq[e] -= ql[e] * dot;
            }
            EXPECT_LT(rw::tall::columnNorm(aq.data(), op.length), 1e-9);
        }
    }
}

TEST(BlockKrylovSchur, SameBitsAtEveryThreadCount) {
    const KnownOperator op(40000);
    const std::vector<Complex> start = op.fromCoordinates(std::vector<Complex>(op.length, Complex(1.0, 0.5)));
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        rw::eigen::Settings s;
        s.wanted = 2;
        s.block = 2;
        s.accurate = [](Complex, double, double residual) { return residual < 1e-8; };
        const rw::eigen::Result r = rw::eigen::largestEigenvalues(
            [&](const Complex* x, Complex* y) { op.apply(x, y); }, start.data(), op.length, s);
        std::vector<Complex> bits(r.schur.a);
        bits.insert(bits.end(), r.basis.begin(), r.basis.end());
        return bits;
    });
}

}  // namespace
