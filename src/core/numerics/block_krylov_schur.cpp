#include "block_krylov_schur.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tall_blocks.hpp"
#include "uninitialised.hpp"

namespace rw::eigen {
namespace {

// Below this fraction of its norm before, a new vector is taken as lying in the basis.
constexpr double kBreakdown = 1e-12;
// A start vector whose norm a round trip keeps to this is taken as not losing light.
constexpr double kLossless = 1e-10;
// One pass of Gram-Schmidt against an orthonormal basis suffices for a vector of which it
// keeps at least this fraction of the squared norm (0.7^2).
constexpr double kKeptSquared = 0.49;

bool larger(Complex x, Complex y) { return std::abs(x) > std::abs(y); }

// The Ritz pairs of one Rayleigh-Ritz step, in descending magnitude.
struct Ritz {
    dense::Matrix t, z;        // Schur form of the projected matrix, sorted
    dense::Matrix residualRows;  // the block of residual rows times z (b x j)
    std::vector<Complex> values;
    std::vector<double> residuals;  // for the leading ones only
};

class Solver {
public:
    Solver(const Apply& apply, std::size_t length, const Settings& s) : apply_(apply), length_(length), s_(s) {}

    Result run(const Complex* start);

private:
    Complex* column(int c) { return basis_.get() + std::size_t(c) * length_; }

    void applyBlock();
    void orthogonalize(int first, int count, int hColumn, const double* normsBefore);
    void againstBasis(int first, int count, int hColumn, const double* normsBefore, double* kept);
    void against(int from, int count, Complex* w, double normBefore, double kept, Complex* coefficients);
    bool withinBlockOnce(int first, int count, int hColumn, const double* normsBefore, const double* kept);
    void addFreshVectors(int count);
    Ritz rayleighRitz(int leading) const;
    bool sameCluster(const Ritz& r, int a, int b) const;
    void restart(const Ritz& r, int keep);
    Result denseSolution();
    Result finish(const Ritz& r, int count);

    const Apply& apply_;
    const std::size_t length_;
    const Settings s_;
    // Not zero-filled: every column is written before it is read, and the pages are
    // first touched by the threads' passes (in huge pages where the system has them).
    UninitialisedSamples basis_;
    dense::Matrix h_;
    int capacity_ = 0;
    int j_ = 0;      // columns the operator has been applied to
    int block_ = 1;  // width of the block that is applied next
    long long applications_ = 0;
    int keptWhole_ = 0;
    std::uint64_t nextStream_ = 1;
};

// y = A x into the next block's columns, then orthogonal to the basis.
void Solver::applyBlock() {
    const int first = j_ + block_;
    std::vector<double> norms(static_cast<std::size_t>(block_));
    for (int i = 0; i < block_; ++i) {
        Complex* y = column(first + i);
        tall::zero(y, length_);
        apply_(column(j_ + i), y);
        ++applications_;
        norms[i] = tall::columnNorm(y, length_);
        if (!std::isfinite(norms[i]))
            throw Failure(Failure::notFinite, 0, "The round trip makes samples that are not finite.");
        // Basis vectors the operator keeps whole, one after another: it loses nothing on a
        // subspace at least as large as the basis, where no eigenvalue stands out.
        keptWhole_ = std::abs(norms[i] - 1.0) <= kLossless ? keptWhole_ + 1 : 0;
        if (keptWhole_ >= std::max(s_.wanted + 8, 12))
            throw Failure(Failure::nearlyLossless, keptWhole_, "nearly lossless");
    }
    if (applications_ == block_) {  // the start block: does the operator lose anything?
        if (std::all_of(norms.begin(), norms.end(), [](double v) { return v == 0.0; }))
            throw Failure(Failure::noLight, 0, "no light");
        if (std::all_of(norms.begin(), norms.end(), [](double v) { return std::abs(v - 1.0) <= kLossless; }))
            throw Failure(Failure::lossless, 0, "lossless");
    }
    orthogonalize(first, block_, j_, norms.data());
    j_ += block_;
}

// Columns [first, first + count) orthogonal to those before them and orthonormal, by
// classical Gram-Schmidt: against the basis, then each against the block's columns before
// it, with a second pass of either only where the first one took away more than half of
// the column's squared norm (Daniel, Gragg, Kaufman and Stewart's criterion). With
// hColumn >= 0 the coefficients are those of the block Arnoldi relation (column first + i
// came from applying the operator to column hColumn + i) and normsBefore are the columns'
// norms. A column that lies in the basis is replaced by a fresh pseudo-random one.
void Solver::orthogonalize(int first, int count, int hColumn, const double* normsBefore) {
    // Per column, its squared norm now as a fraction of normsBefore^2 where the
    // coefficients tell it to the rounding (a single pass so far); -1 after two passes,
    // and for fresh vectors, which come with no norms (they always get two).
    std::vector<double> kept(std::size_t(count), hColumn >= 0 ? 1.0 : -1.0);
    if (first > 0) againstBasis(first, count, hColumn, normsBefore, kept.data());
    if (hColumn >= 0 && withinBlockOnce(first, count, hColumn, normsBefore, kept.data())) return;
    for (int i = 0; i < count; ++i) {
        Complex* w = column(first + i);
        if (i > 0) against(first, i, w, normsBefore[i], kept[i], hColumn >= 0 ? &h_(first, hColumn + i) : nullptr);
        double norm = tall::columnNorm(w, length_);
        if (norm > kBreakdown * normsBefore[i]) {
            tall::scale(w, 1.0 / norm, length_);
            if (hColumn >= 0) h_(first + i, hColumn + i) = norm;
            continue;
        }
        // The operator's image lies in the basis: a fresh direction carries the block on.
        tall::fillPseudoRandom(w, length_, nextStream_++);
        against(0, first + i, w, 1.0, -1.0, nullptr);
        norm = tall::columnNorm(w, length_);
        tall::scale(w, 1.0 / norm, length_);
        if (hColumn >= 0) h_(first + i, hColumn + i) = 0.0;
    }
}

// Whether the first pass of coefficients c (count of them) leaves a column whose squared
// norm was the fraction `kept` of normBefore^2 with at least kKeptSquared of it: then one
// pass suffices. The part a pass keeps has the squared norm |w|^2 - |c|^2 (the columns
// it is taken against being orthonormal); c is summed in chunk order, so the decision is
// the same at every thread count.
bool onePassSuffices(const Complex* c, int count, double normBefore, double kept) {
    if (!(kept > 0.0)) return false;
    const double taken = dense::norm(c, std::size_t(count)) / normBefore;
    return taken * taken <= (1.0 - kKeptSquared) * kept;
}

// The block against the `first` basis columns, in one sweep over the basis for the
// projection and one for the subtraction; where any of its columns needs a second pass,
// the whole block gets it: the subtraction fused with the second projection, and a third
// sweep for the second subtraction.
void Solver::againstBasis(int first, int count, int hColumn, const double* normsBefore, double* kept) {
    const std::size_t size = std::size_t(first) * std::size_t(count);
    std::vector<Complex> c(size), again(size);
    tall::project(column(0), first, column(first), count, length_, c.data(), first);
    bool secondPass = false;
    for (int i = 0; i < count; ++i)
        secondPass = secondPass || !onePassSuffices(c.data() + std::size_t(i) * first, first, normsBefore[i], kept[i]);
    if (secondPass) {
        tall::subtractAndProject(column(0), first, c.data(), first, column(first), count, length_, again.data(), first);
        tall::subtract(column(0), first, again.data(), first, column(first), count, length_);
        std::fill(kept, kept + count, -1.0);
    } else {
        tall::subtract(column(0), first, c.data(), first, column(first), count, length_);
        for (int i = 0; i < count; ++i) {
            const double taken = dense::norm(c.data() + std::size_t(i) * first, std::size_t(first)) / normsBefore[i];
            kept[i] -= taken * taken;
        }
    }
    if (hColumn < 0) return;
    for (int i = 0; i < count; ++i)
        for (int a = 0; a < first; ++a) {
            Complex& h = h_(a, hColumn + i);
            h += c[std::size_t(i) * first + a];
            if (secondPass) h += again[std::size_t(i) * first + a];
        }
}

// The block's columns orthonormal among themselves in two passes over them (their norms
// and mutual products in one; then w r^-1, r the Cholesky factor of their Gram matrix:
// Gram-Schmidt's one pass in exact arithmetic), where every column kept enough of its
// norm against the basis and keeps enough against the columns before it for one pass
// to suffice, and none lies in the basis. False, with nothing changed, otherwise.
bool Solver::withinBlockOnce(int first, int count, int hColumn, const double* normsBefore, const double* kept) {
    for (int i = 0; i < count; ++i)
        if (!(kept[i] > 0.0)) return false;
    std::vector<Complex> gram(std::size_t(count) * std::size_t(count));
    std::vector<double> norms(static_cast<std::size_t>(count));
    tall::gramAndNorms(column(first), count, length_, gram.data(), norms.data());
    dense::Matrix r(count, count);
    for (int b = 0; b < count; ++b) {
        // Norms far from 1 would make the products overflow or lose their digits.
        if (!(norms[b] > kBreakdown * normsBefore[b] && norms[b] >= 1e-150 && norms[b] <= 1e150)) return false;
        double rest = norms[b] * norms[b];
        for (int a = 0; a < b; ++a) {
            Complex sum = gram[std::size_t(b) * count + a];
            for (int m = 0; m < a; ++m) sum -= std::conj(r(m, a)) * r(m, b);
            r(a, b) = sum / r(a, a).real();
            rest -= std::norm(r(a, b));
        }
        if (b > 0 && !onePassSuffices(&r(0, b), b, norms[b], 1.0)) return false;
        r(b, b) = std::sqrt(rest);
        if (!(r(b, b).real() > kBreakdown * normsBefore[b])) return false;
    }
    tall::triangularSolveInPlace(column(first), count, length_, r);
    for (int b = 0; b < count; ++b) {
        for (int a = 0; a < b; ++a) h_(first + a, hColumn + b) += r(a, b);
        h_(first + b, hColumn + b) = r(b, b);
    }
    return true;
}

// w orthogonal to the `count` columns from `from` on, by classical Gram-Schmidt, twice
// unless onePassSuffices; the coefficients are added to coefficients[0 .. count) when it
// is given.
void Solver::against(int from, int count, Complex* w, double normBefore, double kept, Complex* coefficients) {
    std::vector<Complex> c(static_cast<std::size_t>(count)), again(static_cast<std::size_t>(count));
    tall::project(column(from), count, w, 1, length_, c.data(), count);
    const bool secondPass = !onePassSuffices(c.data(), count, normBefore, kept);
    if (secondPass) {
        tall::subtractAndProject(column(from), count, c.data(), count, w, 1, length_, again.data(), count);
        tall::subtract(column(from), count, again.data(), count, w, 1, length_);
    } else {
        tall::subtract(column(from), count, c.data(), count, w, 1, length_);
    }
    if (coefficients)
        for (int a = 0; a < count; ++a) {
            coefficients[a] += c[a];
            if (secondPass) coefficients[a] += again[a];
        }
}

// `count` pseudo-random vectors join the block that is applied next (zero rows of the
// relation: no column came from them yet).
void Solver::addFreshVectors(int count) {
    const int first = j_ + block_;
    std::vector<double> ones(std::size_t(count), 1.0);
    for (int i = 0; i < count; ++i) tall::fillPseudoRandom(column(first + i), length_, nextStream_++);
    orthogonalize(first, count, -1, ones.data());
    block_ += count;
}

Ritz Solver::rayleighRitz(int leading) const {
    Ritz r;
    if (!dense::schur(dense::block(h_, 0, 0, j_, j_), r.t, r.z))
        throw Failure(Failure::notConverged, 0, "The projected eigenvalue problem did not settle.");
    dense::sortSchur(r.t, r.z, larger);
    r.residualRows = dense::product(dense::block(h_, j_, 0, block_, j_), r.z);
    for (int i = 0; i < j_; ++i) r.values.push_back(r.t(i, i));
    for (int i = 0; i < std::min(leading, j_); ++i) {
        const std::vector<Complex> x = dense::triangularEigenvector(r.t, i);
        std::vector<Complex> rx(std::size_t(block_), Complex(0.0, 0.0));
        for (int c = 0; c <= i; ++c)
            for (int row = 0; row < block_; ++row) rx[row] += r.residualRows(row, c) * x[c];
        r.residuals.push_back(dense::norm(rx.data(), rx.size()));
    }
    return r;
}

// Two Ritz values that their residuals cannot tell apart, both near convergence.
bool Solver::sameCluster(const Ritz& r, int a, int b) const {
    // Values beyond the leading ones have no residual: they count as told apart.
    if (a >= int(r.residuals.size()) || b >= int(r.residuals.size())) return false;
    const double ra = r.residuals[a], rb = r.residuals[b];
    const double size = std::max(std::abs(r.values[a]), std::abs(r.values[b]));
    return ra + rb <= 1e-4 * size && indistinguishable(r.values[a], r.values[b], ra, rb);
}

// Thick restart: the basis compressed to its `keep` leading Schur vectors, the block
// that is applied next moved behind them.
void Solver::restart(const Ritz& r, int keep) {
    tall::combineInPlace(basis_.get(), j_, dense::block(r.z, 0, 0, j_, keep), keep, length_);
    for (int i = 0; i < block_; ++i)
        std::memmove(column(keep + i), column(j_ + i), length_ * sizeof(Complex));
    dense::Matrix h(capacity_, capacity_);
    for (int c = 0; c < keep; ++c) {
        for (int row = 0; row <= c; ++row) h(row, c) = r.t(row, c);
        for (int row = 0; row < block_; ++row) h(keep + row, c) = r.residualRows(row, c);
    }
    h_ = std::move(h);
    j_ = keep;
}

Result Solver::denseSolution() {
    const int n = int(length_);
    dense::Matrix a(n, n);
    std::vector<Complex> unit(length_, Complex(0.0, 0.0)), image(length_);
    for (int c = 0; c < n; ++c) {
        unit[c] = 1.0;
        std::fill(image.begin(), image.end(), Complex(0.0, 0.0));
        apply_(unit.data(), image.data());
        ++applications_;
        unit[c] = 0.0;
        for (int row = 0; row < n; ++row) {
            if (!std::isfinite(image[row].real()) || !std::isfinite(image[row].imag()))
                throw Failure(Failure::notFinite, 0, "The round trip makes samples that are not finite.");
            a(row, c) = image[row];
        }
    }
    Result result;
    Ritz r;
    if (!dense::schur(a, r.t, r.z)) throw Failure(Failure::notConverged, 0, "The eigenvalue problem did not settle.");
    dense::sortSchur(r.t, r.z, larger);
    // The operator's own eigenvalues: all of them zero, or all of magnitude 1.
    if (std::abs(r.t(0, 0)) == 0.0) throw Failure(Failure::noLight, 0, "no light");
    if (std::abs(std::abs(r.t(n - 1, n - 1)) - 1.0) <= kLossless && std::abs(std::abs(r.t(0, 0)) - 1.0) <= kLossless)
        throw Failure(Failure::lossless, 0, "lossless");
    int count = s_.wanted;
    while (count < n && std::abs(r.t(count, count) - r.t(count - 1, count - 1)) <=
                            1e-10 * std::abs(r.t(count - 1, count - 1)))
        ++count;
    result.basis.assign(r.z.a.begin(), r.z.a.begin() + std::ptrdiff_t(length_) * count);
    result.schur = dense::block(r.t, 0, 0, count, count);
    result.count = count;
    result.residuals.assign(std::size_t(count), 0.0);
    result.applications = applications_;
    return result;
}

Result Solver::run(const Complex* start) {
    const int largest = std::max(s_.largestBlock, s_.block);
    const int basisSize = std::max(s_.basis, s_.wanted + 2 * largest + 4);
    if (std::size_t(basisSize + largest) * 2 > length_) return denseSolution();
    capacity_ = basisSize + largest;
    basis_ = uninitialisedSamples(length_ * std::size_t(capacity_));
    h_ = dense::Matrix(capacity_, capacity_);
    block_ = s_.block;
    std::copy(start, start + length_, column(0));
    for (int i = 1; i < block_; ++i) tall::fillPseudoRandom(column(i), length_, nextStream_++);
    {
        std::vector<double> norms(static_cast<std::size_t>(block_));
        for (int i = 0; i < block_; ++i) norms[i] = tall::columnNorm(column(i), length_);
        if (norms[0] == 0.0) tall::fillPseudoRandom(column(0), length_, nextStream_++), norms[0] = 1.0;
        orthogonalize(0, block_, -1, norms.data());
    }
    int freshLeft = std::min(s_.freshVectors, largest - block_);
    bool checking = false;  // fresh vectors joined since the wanted ones converged
    std::vector<Complex> checkedValues;
    int lastConverged = 0;
    for (;;) {
        if (applications_ + block_ > s_.maxApplications)
            throw Failure(Failure::notConverged, lastConverged, "not converged");
        applyBlock();
        const Ritz r = rayleighRitz(std::min(j_, s_.wanted + 4));
        int count = std::min(s_.wanted, j_);
        while (count < int(r.residuals.size()) && sameCluster(r, count - 1, count)) ++count;
        int converged = 0;
        while (converged < count && s_.accurate(r.values[converged], r.residuals[converged]))
            ++converged;
        lastConverged = std::min(converged, s_.wanted);
        int fresh = 0;
        if (converged == count && count >= s_.wanted) {
            if (checking) {
                // Did the fresh directions bring in a value the wanted ones had missed?
                bool same = int(checkedValues.size()) == count;
                for (int i = 0; same && i < count; ++i)
                    same = std::abs(r.values[i] - checkedValues[i]) <=
                           10.0 * r.residuals[i] + 1e-10 * std::abs(r.values[i]);
                if (same) return finish(r, count);
                checking = false;
            }
            fresh = std::min({freshLeft, s_.freshVectors, largest - block_});
            if (fresh == 0) return finish(r, count);
        }
        // Room for the next block (with the fresh vectors joining it), else a restart.
        const int nextBlock = block_ + fresh;
        if (j_ + 2 * nextBlock > capacity_) {
            int keep = std::min(std::max(count + 1, (j_ + count) / 2), capacity_ - 2 * nextBlock);
            while (keep < j_ - 1 && keep + 2 * nextBlock < capacity_ && sameCluster(r, keep - 1, keep)) ++keep;
            if (keep < count) throw Failure(Failure::notConverged, converged, "basis too small");
            restart(r, keep);
        }
        if (fresh > 0) {
            addFreshVectors(fresh);
            freshLeft -= fresh;
            checking = true;
            checkedValues.assign(r.values.begin(), r.values.begin() + count);
        }
    }
}

// The result from the last Rayleigh-Ritz step: the basis compressed to the `count`
// leading Schur vectors.
Result Solver::finish(const Ritz& r, int count) {
    Result result;
    tall::combineInPlace(basis_.get(), j_, dense::block(r.z, 0, 0, j_, count), count, length_);
    result.schur = dense::block(r.t, 0, 0, count, count);
    result.count = count;
    result.residuals.assign(r.residuals.begin(), r.residuals.begin() + count);
    result.applications = applications_;
    result.basis.assign(basis_.get(), basis_.get() + length_ * std::size_t(count));
    return result;
}

}  // namespace

Result largestEigenvalues(const Apply& apply, const Complex* start, std::size_t length, const Settings& settings) {
    Solver solver(apply, length, settings);
    return solver.run(start);
}

}  // namespace rw::eigen
