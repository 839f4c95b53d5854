// The modes of a resonator: the eigenvectors of its round trip with the largest |g|, by
// the block Krylov-Schur solver, each a field of unit power; the members of a degenerate
// cluster as an orthonormal basis of its eigenspace. Host-free: the round trip comes in
// as an operator on the samples.
#pragma once

#include <vector>

#include "block_krylov_schur.hpp"
#include "field.hpp"

namespace rw::modes {

struct Modes {
    std::vector<Complex> g;       // k eigenvalues, |g| descending
    std::vector<Complex> fields;  // k x n^2 samples, mode after mode
    long long trips = 0;          // round trips applied
};

// Round trips a run may take.
inline constexpr long long kMostTrips = 3000;

// The vectors the solver's basis holds for k modes (each as large as a field's samples).
int basisVectors(int k);

// The k modes of `roundTrip` (on samples of start's grid) from the samples of `start`,
// each loss 1 - |g|^2 to a relative error of about tol. `partner`, where the round trip
// has one (eigen::Partner: the steps from the start to the trip's point of reflection
// symmetry), lets the losses converge by their two-sided values; else empty. Throws
// Error with the reason when the round trip has no modes to tell apart or the solver does
// not converge.
Modes resonatorModes(const eigen::Apply& roundTrip, const eigen::Partner& partner, const FieldIn& start, int k,
                     double tol);

}  // namespace rw::modes
