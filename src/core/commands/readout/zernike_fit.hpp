#pragma once

#include <vector>

#include "field.hpp"

namespace rw {

// The coefficients c[0 .. terms - 1] of the least-squares fit of sum c[j - 1] Z_j (Noll's
// terms, unit rms over the disc) to the phase of the samples with light within `radius`
// of the grid's centre (x^2 + y^2 <= radius^2). The phase is unwrapped as phaseUnwrap
// unwraps it, with its whole turns taken as exactly 2 pi; the piston c[0], known only up
// to whole turns, is given in [-pi, pi]. Throws Error when the disc holds fewer samples
// with light than terms, when the terms cannot be told apart on its samples, or when a
// sample in it is not finite.
std::vector<double> zernikeFit(const FieldIn& in, int terms, double radius);

}  // namespace rw
