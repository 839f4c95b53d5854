// The kernels on tall blocks of long vectors against plain loops written out here: the
// projection, the subtraction, the two fused, the in-place combination and the norm, on
// lengths that end in a partial chunk and column counts that end in a partial group.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

#include "small_schur.hpp"
#include "tall_blocks.hpp"
#include "thread_count.hpp"

namespace {

using rw::tall::Complex;

// Columns lie one after another, each `length` long, so column c starts at c * length. Column c is
// filled from stream + c, so blocks that must differ need start values further apart than their
// column counts: starts 10 and 50 with at most 6 columns use 10 to 15 and 50 to 52.
std::vector<Complex> pseudoRandomColumns(std::size_t length, int count, std::uint64_t stream) {
    std::vector<Complex> v(length * std::size_t(count));
    for (int c = 0; c < count; ++c) rw::tall::fillPseudoRandom(v.data() + std::size_t(c) * length, length, stream + c);
    return v;
}

// conj(v(:, a))^T w(:, b), summed plainly in long double.
std::vector<Complex> plainProjection(const std::vector<Complex>& v, int nv, const std::vector<Complex>& w, int nw,
                                     std::size_t length) {
    std::vector<Complex> c(std::size_t(nv) * std::size_t(nw));
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a < nv; ++a) {
            std::complex<long double> sum = 0.0L;
            for (std::size_t l = 0; l < length; ++l)
                sum += std::conj(std::complex<long double>(v[a * length + l])) * std::complex<long double>(w[b * length + l]);
            // Rounded to double only once the sum is complete. The result is stored by columns
            // with nv entries each, the layout that the tests request from the kernels by passing
            // nv as the last argument.
            c[std::size_t(b) * nv + a] = Complex(double(sum.real()), double(sum.imag()));
        }
    return c;
}

// Largest absolute difference over the entries of a. The length of a sets the loop, so b must be
// at least as long; a caller with spare columns in a has to cut them off first.
double largestDifference(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    double d = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) d = std::max(d, std::abs(a[k] - b[k]));
    return d;
}

// Stricter than comparing values with ==: 0.0 and -0.0 count as different, and a NaN equals
// another NaN of the same bit pattern.
bool sameBits(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex)) == 0;
}

// 5001 rows: two whole chunks and a partial one of an odd count (a row left over from
// the pairs); 1 to 6 basis columns: every size of the last group of columns.
constexpr std::size_t kLength = 5001;

TEST(TallBlocks, ProjectSubtractAndTheirFusionAgainstPlainLoops) {
    for (int nv = 1; nv <= 6; ++nv)
        for (int nw : {1, 3}) {
            const std::vector<Complex> v = pseudoRandomColumns(kLength, nv, 10);
            const std::vector<Complex> w0 = pseudoRandomColumns(kLength, nw, 50);
            std::vector<Complex> c(std::size_t(nv) * std::size_t(nw));
            rw::tall::project(v.data(), nv, w0.data(), nw, kLength, c.data(), nv);
            EXPECT_LT(largestDifference(c, plainProjection(v, nv, w0, nw, kLength)), 1e-12) << nv << " x " << nw;

            // w - v c, written out.
            std::vector<Complex> expected = w0;
            // Uses the c that the kernel returned, not the plain projection, so a deviation here
            // comes from the subtraction alone.
            for (int b = 0; b < nw; ++b)
                for (int a = 0; a < nv; ++a)
                    for (std::size_t l = 0; l < kLength; ++l)
                        expected[b * kLength + l] -= v[a * kLength + l] * c[std::size_t(b) * nv + a];
            std::vector<Complex> w = w0;
            rw::tall::subtract(v.data(), nv, c.data(), nv, w.data(), nw, kLength);
            EXPECT_LT(largestDifference(w, expected), 1e-13);

            // The fused call: the bits of the subtraction and then the projection.
            std::vector<Complex> separate(c.size()), fused(c.size());
            // Has to follow the subtraction: the fused call projects the already updated w, so the
            // reference must be taken from the updated w too.
            rw::tall::project(v.data(), nv, w.data(), nw, kLength, separate.data(), nv);
            // Starts again from w0 because the kernel overwrites its block; w already has v c
            // taken out.
            std::vector<Complex> wFused = w0;
            rw::tall::subtractAndProject(v.data(), nv, c.data(), nv, wFused.data(), nw, kLength, fused.data(), nv);
            EXPECT_TRUE(sameBits(wFused, w)) << nv << " x " << nw;
            EXPECT_TRUE(sameBits(fused, separate)) << nv << " x " << nw;
        }
}

// The product of a block of j columns with a j by p matrix, written over the first p columns of
// the block itself. The untouched copy v0 is kept because the plain loops need the input after the
// call has overwritten it.
TEST(TallBlocks, CombineInPlaceIsTheProductWithTheSmallMatrix) {
    for (int p : {1, 4, 5, 7}) {
        const int j = 9;
        const std::vector<Complex> v0 = pseudoRandomColumns(kLength, j, 70);
        rw::dense::Matrix q(j, p);
        rw::tall::fillPseudoRandom(q.a.data(), q.a.size(), 90);
        std::vector<Complex> v = v0;
        rw::tall::combineInPlace(v.data(), j, q, p, kLength);
        std::vector<Complex> expected(kLength * std::size_t(p), Complex(0.0, 0.0));
        for (int b = 0; b < p; ++b)
            for (int a = 0; a < j; ++a)
                for (std::size_t l = 0; l < kLength; ++l) expected[b * kLength + l] += v0[a * kLength + l] * q(a, b);
        // The block still has room for all 9 columns, but only the first p hold the product. For p
        // = 4 this cuts 45009 entries to 20004, the size of the expected block.
        v.resize(expected.size());
        EXPECT_LT(largestDifference(v, expected), 1e-13) << "p " << p;
    }
}

TEST(TallBlocks, GramMatrixNormsAndTheTriangularSolve) {
    const int nw = 5;
    const std::vector<Complex> w0 = pseudoRandomColumns(kLength, nw, 30);
    // Prefilled with 7 + 7i so that an entry the kernel fails to write, or adds to instead of
    // setting, shows up in the comparison.
    std::vector<Complex> gram(nw * nw, Complex(7.0, 7.0));
    std::vector<double> norms(nw);
    rw::tall::gramAndNorms(w0.data(), nw, kLength, gram.data(), norms.data());
    const std::vector<Complex> plain = plainProjection(w0, nw, w0, nw, kLength);
    for (int b = 0; b < nw; ++b) {
        EXPECT_EQ(norms[b], rw::tall::columnNorm(w0.data() + b * kLength, kLength)) << b;
        // Compares only the entries strictly above the diagonal (a < b); the diagonal is covered
        // through the norms, and nothing is asserted about the entries below it.
        for (int a = 0; a < b; ++a) EXPECT_LT(std::abs(gram[b * nw + a] - plain[b * nw + a]), 1e-12) << a << ", " << b;
    }
    // w r^-1 times r gives w back.
    rw::dense::Matrix r(nw, nw);
    // Upper triangular with a real diagonal running from 0.5 to 4.5, so no pivot is zero. Above
    // it, for example, r(1, 3) = 0.6 - 0.6i.
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a <= b; ++a) r(a, b) = a == b ? Complex(0.5 + b, 0.0) : Complex(0.3 * (a + 1), -0.2 * b);
    std::vector<Complex> w = w0;
    rw::tall::triangularSolveInPlace(w.data(), nw, kLength, r);
    std::vector<Complex> back(w.size(), Complex(0.0, 0.0));
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a <= b; ++a)
            for (std::size_t l = 0; l < kLength; ++l) back[b * kLength + l] += w[a * kLength + l] * r(a, b);
    EXPECT_LT(largestDifference(back, w0), 1e-13);
}

TEST(TallBlocks, ColumnNormOfSmallHugeAndSpecialColumns) {
    std::vector<Complex> w = pseudoRandomColumns(kLength, 1, 3);
    long double sum = 0.0L;
    for (const Complex& x : w) sum += std::norm(std::complex<long double>(x));
    const double plain = double(std::sqrt(sum));
    EXPECT_NEAR(rw::tall::columnNorm(w.data(), kLength), plain, 1e-14 * plain);
    // Scaled so that the squares overflow or underflow: the norm scales with them.
    for (double factor : {1e300, 1e-300}) {
        // A fresh copy for each factor; scaling w itself would let 1e-300 cancel the preceding
        // 1e300. Entries near 1 would square to about 1e600 or 1e-600, both outside the range of
        // double. Dividing the norm by the factor lets one tolerance serve both cases.
        std::vector<Complex> scaled = w;
        for (Complex& x : scaled) x *= factor;
        EXPECT_NEAR(rw::tall::columnNorm(scaled.data(), kLength) / factor, plain, 1e-13 * plain) << factor;
    }
    // One chunk far larger than the others: the small ones still count.
    std::vector<Complex> uneven = w;
    for (std::size_t l = 0; l < 2048; ++l) uneven[l] *= 1e150;
    long double unevenSum = 0.0L;
    for (const Complex& x : uneven) unevenSum += std::norm(std::complex<long double>(x));
    const double unevenPlain = double(std::sqrt(unevenSum));
    EXPECT_NEAR(rw::tall::columnNorm(uneven.data(), kLength), unevenPlain, 1e-13 * unevenPlain);

    std::vector<Complex> zero(kLength, Complex(0.0, 0.0));
    // Exactly zero, not merely small: a norm that divides by the largest entry would give NaN
    // here.
    EXPECT_EQ(rw::tall::columnNorm(zero.data(), kLength), 0.0);
    std::vector<Complex> special = zero;
    special[4500] = Complex(0.0, std::numeric_limits<double>::quiet_NaN());  // in a chunk of zeros otherwise
    EXPECT_TRUE(std::isnan(rw::tall::columnNorm(special.data(), kLength)));
    // The NaN at row 4500 is still in place, so the column now holds both an infinity and a NaN,
    // in different chunks. Either may come out, hence the test only for a result that is not
    // finite.
    special[10] = Complex(std::numeric_limits<double>::infinity(), 0.0);
    EXPECT_FALSE(std::isfinite(rw::tall::columnNorm(special.data(), kLength)));
}

// Runs a chain in which each kernel feeds the next, so a single differing bit early on also
// spreads into later results. The inputs are made once outside the lambda and copied inside it, so
// each run starts from the same data.
TEST(TallBlocks, SameBitsAtEveryThreadCount) {
    const std::size_t length = 300000;
    const int nv = 7, nw = 2;
    const std::vector<Complex> v = pseudoRandomColumns(length, nv, 20);
    const std::vector<Complex> w0 = pseudoRandomColumns(length, nw, 40);
    rw::test::expectIdenticalAtEveryThreadCount([&] {
        std::vector<Complex> c(std::size_t(nv) * nw), d(c.size());
        rw::tall::project(v.data(), nv, w0.data(), nw, length, c.data(), nv);
        std::vector<Complex> w = w0;
        rw::tall::subtractAndProject(v.data(), nv, c.data(), nv, w.data(), nw, length, d.data(), nv);
        // A second pass: d is the projection left after c was subtracted, and it is now taken out
        // as well.
        rw::tall::subtract(v.data(), nv, d.data(), nv, w.data(), nw, length);
        // Everything computed goes into one vector to be compared at once: 14 + 14 coefficients,
        // 600000 entries of w, one norm stored as a complex number with zero imaginary part, and
        // 900000 combined entries.
        std::vector<Complex> bits = c;
        bits.insert(bits.end(), d.begin(), d.end());
        bits.insert(bits.end(), w.begin(), w.end());
        bits.push_back(rw::tall::columnNorm(w.data(), length));
        std::vector<Complex> combined = v;
        rw::dense::Matrix q(nv, 3);
        rw::tall::fillPseudoRandom(q.a.data(), q.a.size(), 5);
        rw::tall::combineInPlace(combined.data(), nv, q, 3, length);
        // Only the first 3 of the 7 columns hold the product, so the remaining ones are left out
        // of the comparison.
        bits.insert(bits.end(), combined.begin(), combined.begin() + std::ptrdiff_t(3 * length));
        return bits;
    });
}

}  // namespace
