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
// Clusters up to this size may be judged by their two-sided value.
constexpr int kLargestTwoSided = 4;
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
    std::vector<double> gaps;       // for the leading ones: to the nearest value outside the cluster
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
    bool stalled(const Ritz& r, int converged, int count);
    bool mayOvertake(const Ritz& r, int count, double last);
    bool grow();
    Result denseSolution();
    Result finish(const Ritz& r, int count, const std::vector<Complex>& values, const std::vector<bool>& twoSided);
    bool accurateCluster(const Ritz& r, int first, int size, Complex& value, bool& twoSided);
    bool twoSidedValue(const Ritz& r, int first, int size, double bound, Complex& value, double& factor);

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
    int basisSize_ = 0;
    std::vector<double> restartResiduals_;  // of the first unconverged value, at each restart
    bool grown_ = false;
    std::vector<Complex> y_, u_;      // a Ritz vector and its partner
    std::vector<double> lastFactor_;  // by leading index: the two-sided bound's factor last found
};

// The inverse of a small square matrix by Gauss-Jordan elimination with partial pivoting;
// false when it is singular.
bool invert(dense::Matrix& a) {
    const int n = a.rows;
    dense::Matrix inv = dense::Matrix::identity(n);
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(a(r, c)) > std::abs(a(pivot, c))) pivot = r;
        if (!(std::abs(a(pivot, c)) > 0.0)) return false;
        for (int k = 0; k < n; ++k) std::swap(a(c, k), a(pivot, k)), std::swap(inv(c, k), inv(pivot, k));
        const Complex d = a(c, c);
        for (int k = 0; k < n; ++k) a(c, k) /= d, inv(c, k) /= d;
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Complex f = a(r, c);
            for (int k = 0; k < n; ++k) a(r, k) -= f * a(c, k), inv(r, k) -= f * inv(c, k);
        }
    }
    a = std::move(inv);
    return true;
}

// The smallest singular value of a small square matrix: the root of the least
// eigenvalue of a^H a.
double smallestSingularValue(const dense::Matrix& a) {
    const int n = a.rows;
    dense::Matrix g(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) g(i, j) += std::conj(a(k, i)) * a(k, j);
    dense::Matrix t, z;
    if (!dense::schur(g, t, z)) return 0.0;
    double least = HUGE_VAL;
    for (int i = 0; i < n; ++i) least = std::min(least, t(i, i).real());
    return std::sqrt(std::max(least, 0.0));
}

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
    for (int i = 0; i < int(r.residuals.size()); ++i) {
        double gap = HUGE_VAL;
        for (int o = 0; o < j_; ++o) {
            const double other = o < int(r.residuals.size()) ? r.residuals[o] : 0.0;
            if (o != i && !indistinguishable(r.values[i], r.values[o], r.residuals[i], other))
                gap = std::min(gap, std::abs(r.values[i] - r.values[o]));
        }
        r.gaps.push_back(gap);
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

// Whether the restarts have stalled: the first value not yet converged has not halved its
// residual over the last two of them. A basis too small for a crowded spectrum throws
// away, at each restart, what the next cycle has to build again.
bool Solver::stalled(const Ritz& r, int converged, int count) {
    const double residual = converged < count ? r.residuals[converged] : 0.0;
    restartResiduals_.push_back(residual);
    const std::size_t n = restartResiduals_.size();
    return n >= 3 && residual > 0.5 * restartResiduals_[n - 3];
}

// The basis, once, twice as large (up to largestBasis vectors), where memory allows.
bool Solver::grow() {
    const int wider = std::min(2 * basisSize_, s_.largestBasis);
    if (grown_ || wider <= basisSize_) return false;
    grown_ = true;
    const int capacity = capacity_ + (wider - basisSize_);
    try {
        UninitialisedSamples wider = uninitialisedSamples(length_ * std::size_t(capacity));
        std::copy(basis_.get(), basis_.get() + length_ * std::size_t(j_ + block_), wider.get());
        basis_ = std::move(wider);
    } catch (const std::bad_alloc&) {
        return false;
    }
    dense::Matrix h(capacity, capacity);
    for (int c = 0; c < capacity_; ++c)
        for (int row = 0; row < capacity_; ++row) h(row, c) = h_(row, c);
    h_ = std::move(h);
    capacity_ = capacity;
    basisSize_ = wider;
    return true;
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
    for (int i = 0; i < count; ++i) result.values.push_back(r.t(i, i));
    result.twoSided.assign(std::size_t(count), false);
    result.applications = applications_;
    return result;
}

Result Solver::run(const Complex* start) {
    const int largest = std::max(s_.largestBlock, s_.block);
    const int basisSize = std::max(s_.basis, s_.wanted + 2 * largest + 4);
    if (std::size_t(basisSize + largest) * 2 > length_) return denseSolution();
    basisSize_ = basisSize;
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
        std::vector<Complex> values(r.values.begin(), r.values.begin() + count);
        std::vector<bool> twoSided(std::size_t(count), false);
        int converged = 0;
        while (converged < count) {
            int size = 1;
            while (converged + size < count && sameCluster(r, converged + size - 1, converged + size)) ++size;
            Complex value;
            bool refined = false;
            if (!accurateCluster(r, converged, size, value, refined)) break;
            for (int m = 0; m < size; ++m) {
                if (refined) values[converged + m] = value;
                twoSided[converged + m] = refined;
            }
            converged += size;
        }
        lastConverged = std::min(converged, s_.wanted);
        int fresh = 0;
        const bool overtaken = converged == count && mayOvertake(r, count, std::abs(values[count - 1]));
        if (overtaken) lastConverged = std::max(0, std::min(converged, s_.wanted) - 1);
        if (converged == count && count >= s_.wanted && !overtaken) {
            if (checking) {
                // Did the fresh directions bring in a value the wanted ones had missed?
                bool same = int(checkedValues.size()) == count;
                for (int i = 0; same && i < count; ++i)
                    same = std::abs(r.values[i] - checkedValues[i]) <=
                           10.0 * r.residuals[i] + 1e-10 * std::abs(r.values[i]);
                if (same) return finish(r, count, values, twoSided);
                checking = false;
            }
            fresh = std::min({freshLeft, s_.freshVectors, largest - block_});
            if (fresh == 0) return finish(r, count, values, twoSided);
        }
        // Room for the next block (with the fresh vectors joining it), else a restart.
        const int nextBlock = block_ + fresh;
        if (j_ + 2 * nextBlock > capacity_ && !(stalled(r, converged, count) && grow())) {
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

// Whether the cluster of Ritz values [first, first + size) has converged: by its
// residuals, or by its two-sided value where the operator has a partner.
bool Solver::accurateCluster(const Ritz& r, int first, int size, Complex& value, bool& twoSided) {
    double residual = 0.0, gap = HUGE_VAL;
    bool byResidual = true;
    for (int m = 0; m < size; ++m) {
        residual = std::max(residual, r.residuals[first + m]);
        gap = std::min(gap, r.gaps[first + m]);
        byResidual = byResidual && s_.accurate(r.values[first + m], r.residuals[first + m], r.residuals[first + m]);
    }
    twoSided = false;
    if (byResidual) return true;
    if (!s_.partner || size > kLargestTwoSided || !(gap < HUGE_VAL)) return false;
    // Worth a try only when the bound could pass: with the factor the last try found, else 1.
    if (lastFactor_.size() < std::size_t(first + 1)) lastFactor_.resize(std::size_t(first + 1), 1.0);
    const double bound = residual * residual / gap;
    if (!s_.accurate(r.values[first], lastFactor_[first] * bound, residual)) return false;
    Complex refined;
    double factor = 0.0;
    if (!twoSidedValue(r, first, size, bound, refined, factor)) return false;
    lastFactor_[first] = factor;
    if (!s_.accurate(refined, factor * bound, residual)) return false;
    value = refined;
    twoSided = true;
    return true;
}

// The two-sided value of the cluster [first, first + size): with Y its Ritz vectors
// (unit columns) and U = P Y, the eigenvalues of (U^T Y)^-1 U^T A Y, whose mean it
// returns when they agree to their bound (a degenerate cluster), with the bound's factor
// max |u| / sigma_min(U^T Y): factor * `bound` (the residual squared over the gap) bounds
// the error. U^T A Y comes from the Arnoldi relation A V Z = V Z T + W (R Z): the only long
// sums are U^T V and U^T W.
bool Solver::twoSidedValue(const Ritz& r, int first, int size, double bound, Complex& value, double& factor) {
    const int columns = j_ + block_;
    std::vector<std::vector<Complex>> x = dense::clusterEigenvectors(r.t, first, size);
    for (auto& v : x) {
        const double length = dense::norm(v.data(), v.size());
        for (Complex& e : v) e /= length;
    }
    // Coordinates of Y and of A Y in the basis V (its first j columns) and in W (the block).
    dense::Matrix inV(j_, size), aInV(j_, size), aInW(block_, size);
    for (int m = 0; m < size; ++m) {
        std::vector<Complex> tx(std::size_t(j_), Complex(0.0, 0.0));
        for (int c = 0; c < j_; ++c)
            for (int row = 0; row <= c; ++row) tx[row] += r.t(row, c) * x[m][c];
        for (int c = 0; c < j_; ++c)
            for (int row = 0; row < j_; ++row) {
                inV(row, m) += r.z(row, c) * x[m][c];
                aInV(row, m) += r.z(row, c) * tx[c];
            }
        for (int c = 0; c < j_; ++c)
            for (int row = 0; row < block_; ++row) aInW(row, m) += r.residualRows(row, c) * x[m][c];
    }
    dense::Matrix uy(size, size), uay(size, size);
    double largestU = 0.0;
    y_.resize(length_);
    u_.resize(length_);
    std::vector<Complex> coefficients(static_cast<std::size_t>(j_)), uv(static_cast<std::size_t>(columns));
    for (int m = 0; m < size; ++m) {
        std::fill(y_.begin(), y_.end(), Complex(0.0, 0.0));
        for (int c = 0; c < j_; ++c) coefficients[c] = -inV(c, m);
        tall::subtract(basis_.get(), j_, coefficients.data(), j_, y_.data(), 1, length_);
        std::fill(u_.begin(), u_.end(), Complex(0.0, 0.0));
        s_.partner(y_.data(), u_.data());
        largestU = std::max(largestU, tall::columnNorm(u_.data(), length_));
        for (Complex& e : u_) e = std::conj(e);  // so that project gives u^T v
        tall::project(u_.data(), 1, basis_.get(), columns, length_, uv.data(), 1);
        for (int c = 0; c < size; ++c) {
            for (int row = 0; row < j_; ++row) {
                uy(m, c) += uv[row] * inV(row, c);
                uay(m, c) += uv[row] * aInV(row, c);
            }
            for (int row = 0; row < block_; ++row) uay(m, c) += uv[j_ + row] * aInW(row, c);
        }
    }
    if (!std::isfinite(largestU)) return false;
    const double least = smallestSingularValue(uy);
    if (!(least > 1e-8 * largestU) || !invert(uy)) return false;
    factor = largestU / least;
    const dense::Matrix theta = dense::product(uy, uay);
    Complex mean = 0.0;
    for (int m = 0; m < size; ++m) mean += theta(m, m);
    mean /= double(size);
    if (size > 1) {
        dense::Matrix t, z;
        if (!dense::schur(theta, t, z)) return false;
        double spread = 0.0;
        for (int m = 0; m < size; ++m) spread = std::max(spread, std::abs(t(m, m) - mean));
        if (spread > 10.0 * factor * bound + 1e-10 * std::abs(mean)) return false;
    }
    value = mean;
    return true;
}

// Whether a value beyond the first `count`, near convergence (as sameCluster takes it),
// may still be larger in magnitude than `last`: its eigenvalue lies within its error bound
// of it, the residual or, where the operator has a partner, the two-sided value's bound.
bool Solver::mayOvertake(const Ritz& r, int count, double last) {
    for (int i = count; i < int(r.residuals.size()); ++i) {
        if (r.residuals[i] > 1e-4 * std::abs(r.values[i]) || std::abs(r.values[i]) + r.residuals[i] < last) continue;
        Complex value;
        double factor = 0.0;
        const double bound = r.residuals[i] * r.residuals[i] / r.gaps[i];
        if (!s_.partner || !(r.gaps[i] < HUGE_VAL) || !twoSidedValue(r, i, 1, bound, value, factor)) return true;
        if (std::abs(value) + factor * bound >= last) return true;
    }
    return false;
}

// The result from the last Rayleigh-Ritz step: the basis compressed to the `count`
// leading Schur vectors.
Result Solver::finish(const Ritz& r, int count, const std::vector<Complex>& values,
                      const std::vector<bool>& twoSided) {
    Result result;
    result.values = values;
    result.twoSided = twoSided;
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
