// The eigenvalues of largest magnitude of a linear operator on long vectors, and an
// orthonormal basis of their invariant subspace, by block Krylov-Schur (Stewart 2001;
// Zhou and Saad 2008): a block Arnoldi basis grown b vectors at a time, compressed to its
// wanted Schur vectors when full (thick restart). A block of b start vectors holds b
// directions of every eigenspace, so a degenerate pair is found from any start; once the
// wanted ones have converged, fresh pseudo-random vectors join the block and the basis
// grows on until it shows no eigenvalue of the wanted size that was missed. Host-free.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "small_schur.hpp"

namespace rw::eigen {

using Complex = std::complex<double>;

// y = A x for vectors of `length` entries; y arrives zero-filled.
using Apply = std::function<void(const Complex* x, Complex* y)>;

// Whether a Ritz pair (or a cluster of them) is good enough: its value, a bound of that
// value's error and the norm of its residual (the vector of unit norm; the largest of a
// cluster's).
using Accurate = std::function<bool(Complex value, double valueError, double residual)>;

// u = P y for an operator A with A^T P = P A (A similar to its transpose, as a
// resonator's round trip is by reciprocity): P maps a right eigenvector of A to one of
// A^T, a left eigenvector.
using Partner = std::function<void(const Complex* y, Complex* u)>;

struct Settings {
    int wanted = 1;                  // eigenvalues of largest magnitude
    int block = 1;                   // start vectors: the given one and block - 1 pseudo-random
    int basis = 20;                  // vectors the basis holds before a restart
    int largestBasis = 0;            // it may grow to this (once) when restarts stall
    int freshVectors = 1;            // pseudo-random vectors added to check for a missed one
    int largestBlock = 4;            // the block never grows beyond this
    long long maxApplications = 2000;
    Accurate accurate;
    // When given, a Ritz pair's value may also be judged by the two-sided value
    // (P y)^T A y / (P y)^T y, whose error is of the order of the residual squared over the
    // distance to the other values: a residual's bound alone (its error's first order on a
    // non-normal operator) asks for far more iterations.
    Partner partner;
};

// Why a run ended without its eigenvalues.
struct Failure : std::runtime_error {
    enum Kind { noLight, lossless, nearlyLossless, notFinite, notConverged } kind;
    int converged = 0;  // wanted eigenvalues converged when it ended (nearlyLossless: the
                        // vectors kept whole in a row)
    Failure(Kind k, int c, const std::string& what) : std::runtime_error(what), kind(k), converged(c) {}
};

struct Result {
    // length x count, column-major: the Schur vectors of the invariant subspace, the
    // storage of the whole basis (only the first `count` columns are the result).
    std::vector<Complex> basis;
    dense::Matrix schur;   // count x count upper triangular, magnitudes descending
    int count = 0;         // `wanted`, or more to complete a cluster of equal values cut by it
    std::vector<double> residuals;  // of the count Ritz pairs (0 from the dense path)
    // The values to report, count of them: the two-sided ones where those decided the
    // convergence (a cluster's mean for each of its members), else the Schur form's.
    std::vector<Complex> values;
    std::vector<bool> twoSided;
    long long applications = 0;
};

// True when two values are as close as their residuals ra and rb (and the rounding) can
// tell: the members of one cluster.
inline bool indistinguishable(Complex a, Complex b, double ra, double rb) {
    const double size = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= 10.0 * (ra + rb) + 1e-10 * size;
}

// Runs the solver from `start` (length entries). A problem too small for a restarted
// basis is solved densely: the operator applied to every unit vector. Throws Failure, or
// std::bad_alloc when the basis does not fit in memory.
Result largestEigenvalues(const Apply& apply, const Complex* start, std::size_t length, const Settings& settings);

}  // namespace rw::eigen
