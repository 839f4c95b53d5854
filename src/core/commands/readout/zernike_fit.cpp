#include "zernike_fit.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "column_blocks.hpp"
#include "error.hpp"
#include "noll_zernike.hpp"
#include "phase.hpp"
#include "phase_unwrap.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Basis values held at once (8 MiB): the normal equations are summed block by block of
// samples, each block's sums taken in sample order, so they do not depend on the threads.
constexpr std::size_t kFitValues = std::size_t(1) << 20;

// A pivot of the Cholesky factor below this fraction of its diagonal entry means the
// terms are nearly dependent over the samples (the Gram matrix of terms of unit rms over
// a well-sampled disc is close to the count times the identity).
constexpr double kSmallestPivot = 1e-9;

struct DiscSamples {
    std::vector<double> u, v, phase;  // positions in units of the radius, unwrapped phase
};

// The samples with light in the disc and their phase: wrapped as RWPhase gives it, plus
// the unwrapping's whole turns, each of exactly 2 pi.
DiscSamples discSamples(const FieldIn& in, double radius) {
    const int n = in.n;
    const std::size_t count = sampleCount(n);
    std::vector<double> wrapped(count), unwrapped(count);
    phase(in, wrapped.data());
    phaseUnwrap(wrapped.data(), std::size_t(n), 1.0, unwrapped.data());
    DiscSamples disc;
    const double rSquared = radius * radius;
    for (int col = 0; col < n; ++col) {
        const double x = sampleCoordinate(col, n, in.params.size);
        for (int row = 0; row < n; ++row) {
            const double y = sampleCoordinate(row, n, in.params.size);
            if (!(x * x + y * y <= rSquared)) continue;
            const std::size_t k = std::size_t(col) * n + row;
            const Complex s = in.sample(k);
            if (!std::isfinite(s.real()) || !std::isfinite(s.imag()))
                throw Error("the field's samples in the disc must be finite.");
            if (s == Complex(0.0, 0.0)) continue;  // no light, no phase
            const double turns = std::round((unwrapped[k] - wrapped[k]) / kUnwrapTurn);
            disc.u.push_back(x / radius);
            disc.v.push_back(y / radius);
            disc.phase.push_back(wrapped[k] + turns * kTwoPi);
        }
    }
    return disc;
}

// sum of a[s] b[s] over s < count, in four interleaved partial sums (a fixed order, so the
// same bits on any thread; the independent sums keep the multipliers busy).
double dot(const double* a, const double* b, std::size_t count) {
    double part[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t s = 0;
    for (; s + 4 <= count; s += 4)
        for (int k = 0; k < 4; ++k) part[k] += a[s + k] * b[s + k];
    for (; s < count; ++s) part[0] += a[s] * b[s];
    return (part[0] + part[1]) + (part[2] + part[3]);
}

// The upper triangle of the Gram matrix of the sampled basis (row-major, terms x terms)
// and the basis times the phases.
void normalEquations(const NollBasis& basis, const DiscSamples& disc, std::vector<double>& gram,
                     std::vector<double>& rhs) {
    const std::size_t terms = std::size_t(basis.terms()), total = disc.phase.size();
    gram.assign(terms * terms, 0.0);
    rhs.assign(terms, 0.0);
    // Term-major: value of term t at sample s of the block at values[t * block + s].
    const std::size_t fullBlock = std::max<std::size_t>(1, kFitValues / terms);
    std::vector<double> values(terms * std::min(fullBlock, total));
    for (std::size_t start = 0; start < total; start += fullBlock) {
        const std::size_t block = std::min(fullBlock, total - start);
        forEachChunkOf(block, 256, 10.0 + 5.0 * double(terms), [&](std::size_t begin, std::size_t end) {
            double z[kMaxNollTerms];
            for (std::size_t s = begin; s < end; ++s) {
                basis.evaluate(disc.u[start + s], disc.v[start + s], z);
                for (std::size_t t = 0; t < terms; ++t) values[t * block + s] = z[t];
            }
        });
        const double* const phases = disc.phase.data() + start;
        forEachChunkOf(terms, 1, double(block) * double(terms + 1), [&](std::size_t begin, std::size_t end) {
            for (std::size_t a = begin; a < end; ++a) {
                const double* const za = values.data() + a * block;
                for (std::size_t b = a; b < terms; ++b)
                    gram[a * terms + b] += dot(za, values.data() + b * block, block);
                rhs[a] += dot(za, phases, block);
            }
        });
    }
}

// Solves G c = rhs by Cholesky's factorisation G = R^T R of the upper triangle (in place).
std::vector<double> solveNormalEquations(std::vector<double>& g, std::vector<double> rhs, std::size_t terms) {
    for (std::size_t i = 0; i < terms; ++i) {
        const double diagonal = g[i * terms + i];
        double pivot = diagonal;
        for (std::size_t k = 0; k < i; ++k) pivot -= g[k * terms + i] * g[k * terms + i];
        if (!(pivot > kSmallestPivot * diagonal))
            throw Error("the " + std::to_string(terms) +
                        " terms cannot be told apart on the samples in the disc: sample the disc more "
                        "finely (a larger R or N) or fit fewer terms.");
        const double r = std::sqrt(pivot);
        g[i * terms + i] = r;
        for (std::size_t j = i + 1; j < terms; ++j) {
            double sum = g[i * terms + j];
            for (std::size_t k = 0; k < i; ++k) sum -= g[k * terms + i] * g[k * terms + j];
            g[i * terms + j] = sum / r;
        }
    }
    // R^T y = rhs, then R c = y.
    for (std::size_t i = 0; i < terms; ++i) {
        double sum = rhs[i];
        for (std::size_t k = 0; k < i; ++k) sum -= g[k * terms + i] * rhs[k];
        rhs[i] = sum / g[i * terms + i];
    }
    for (std::size_t i = terms; i-- > 0;) {
        double sum = rhs[i];
        for (std::size_t k = i + 1; k < terms; ++k) sum -= g[i * terms + k] * rhs[k];
        rhs[i] = sum / g[i * terms + i];
    }
    return rhs;
}

}  // namespace

std::vector<double> zernikeFit(const FieldIn& in, int terms, double radius) {
    const DiscSamples disc = discSamples(in, radius);
    const std::size_t count = disc.phase.size();
    if (count < std::size_t(terms))
        throw Error("the disc holds " + std::to_string(count) + (count == 1 ? " sample" : " samples") +
                    " with light, fewer than the " + std::to_string(terms) + " terms to fit.");
    const NollBasis basis(terms);
    std::vector<double> gram, rhs;
    normalEquations(basis, disc, gram, rhs);
    std::vector<double> c = solveNormalEquations(gram, std::move(rhs), std::size_t(terms));
    c[0] -= kTwoPi * std::round(c[0] / kTwoPi);
    return c;
}

}  // namespace rw
