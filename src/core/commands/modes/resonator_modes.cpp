#include "resonator_modes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "error.hpp"
#include "small_schur.hpp"
#include "tall_blocks.hpp"

namespace rw::modes {
namespace {

// The least error of a loss that is asked for: a round trip's rounding is of this order.
constexpr double kLeastLossError = 1e-13;
// The pseudo-random part of the start vector, as a fraction of its norm.
constexpr double kStartNoise = 0.01;
constexpr int kLargestBlock = 4;

// The start vector: F0's samples scaled to a largest part of 1, with a fixed
// pseudo-random part, so that a start with a symmetry still holds every mode.
std::vector<Complex> startVector(const FieldIn& start) {
    const std::size_t count = sampleCount(start.n);
    std::vector<Complex> v(count);
    double largest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        v[k] = start.sample(k);
        if (!std::isfinite(v[k].real()) || !std::isfinite(v[k].imag()))
            throw Error("F0 holds samples that are not finite.");
        largest = std::max({largest, std::abs(v[k].real()), std::abs(v[k].imag())});
    }
    if (largest > 0.0)
        for (Complex& s : v) s /= largest;
    std::vector<Complex> noise(count);
    tall::fillPseudoRandom(noise.data(), count, 0);
    const double norm = tall::columnNorm(v.data(), count);
    const double weight = (norm > 0.0 ? kStartNoise * norm : 1.0) / tall::columnNorm(noise.data(), count);
    for (std::size_t k = 0; k < count; ++k) v[k] += weight * noise[k];
    return v;
}

// Converged when the loss 1 - |g|^2 is known to tol of itself (or to 1e-13, what the
// rounding allows) by the bound of g's error, and the mode to a relative residual of
// sqrt(tol).
bool accurate(Complex g, double valueError, double residual, double tol) {
    const double size = std::abs(g);
    const double loss = std::abs(1.0 - size * size);
    return 2.0 * size * valueError <= std::max(tol * loss, kLeastLossError) && residual <= std::sqrt(tol) * size;
}

// Gram-Schmidt, twice, in the coordinates of an orthonormal basis.
void orthonormalize(std::vector<std::vector<Complex>>& vectors) {
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t l = 0; l < i; ++l) {
                Complex dot = 0.0;
                for (std::size_t e = 0; e < vectors[i].size(); ++e) dot += std::conj(vectors[l][e]) * vectors[i][e];
                for (std::size_t e = 0; e < vectors[i].size(); ++e) vectors[i][e] -= dot * vectors[l][e];
            }
        const double length = dense::norm(vectors[i].data(), vectors[i].size());
        for (Complex& e : vectors[i]) e /= length;
    }
}

// The samples basis * x.
std::vector<Complex> samplesOf(const std::vector<Complex>& basis, std::size_t length, const std::vector<Complex>& x) {
    std::vector<Complex> u(length, Complex(0.0, 0.0));
    for (std::size_t c = 0; c < x.size(); ++c) {
        const Complex* q = basis.data() + c * length;
        for (std::size_t l = 0; l < length; ++l) u[l] += q[l] * x[c];
    }
    return u;
}

// The weight that orders a degenerate cluster's basis: symmetric in x and in y, so that
// the members of a pair come out along the grid's axes (TEM10 before TEM01, the cos and
// sin members of an LG pair), with a fourfold term for pairs the quadratic one cannot
// tell apart.
double clusterWeight(int row, int col, int n) {
    const double x = (col - n / 2) / (0.5 * n), y = (row - n / 2) / (0.5 * n);
    return x * x - y * y + 0.5 * (x * x * x * x - 6.0 * x * x * y * y + y * y * y * y);
}

// Rotates a cluster's orthonormal coordinates to the eigenvectors of the weight on its
// span, the largest weight first: a basis that does not depend on the start.
void orderCluster(std::vector<std::vector<Complex>>& vectors, const std::vector<Complex>& basis, int n) {
    const int c = int(vectors.size());
    const std::size_t length = sampleCount(n);
    std::vector<std::vector<Complex>> u;
    for (const auto& x : vectors) u.push_back(samplesOf(basis, length, x));
    dense::Matrix w(c, c);
    for (int a = 0; a < c; ++a)
        for (int b = a; b < c; ++b) {
            Complex sum = 0.0;
            for (int col = 0; col < n; ++col)
                for (int row = 0; row < n; ++row) {
                    const std::size_t k = std::size_t(col) * n + row;
                    sum += clusterWeight(row, col, n) * std::conj(u[a][k]) * u[b][k];
                }
            w(a, b) = sum;
            w(b, a) = std::conj(sum);
        }
    dense::Matrix t, z;
    if (!dense::schur(w, t, z)) return;  // a Hermitian matrix of a few rows always settles
    dense::sortSchur(t, z, [](Complex x, Complex y) { return x.real() > y.real(); });
    std::vector<std::vector<Complex>> rotated(std::size_t(c), std::vector<Complex>(vectors[0].size(), Complex(0.0, 0.0)));
    for (int b = 0; b < c; ++b)
        for (int a = 0; a < c; ++a)
            for (std::size_t e = 0; e < vectors[a].size(); ++e) rotated[b][e] += vectors[a][e] * z(a, b);
    vectors = std::move(rotated);
}

// x^H t x for a unit x.
Complex rayleighQuotient(const dense::Matrix& t, const std::vector<Complex>& x) {
    Complex sum = 0.0;
    for (int c = 0; c < t.cols; ++c)
        for (int r = 0; r <= c; ++r) sum += std::conj(x[r]) * t(r, c) * x[c];
    return sum;
}

bool sameCluster(const eigen::Result& r, int a, int b) {
    return eigen::indistinguishable(r.schur(a, a), r.schur(b, b), r.residuals[a], r.residuals[b]);
}

std::string failureText(const eigen::Failure& f, int k, double tol) {
    switch (f.kind) {
        case eigen::Failure::noLight:
            return "The round trip blocks all light: every mode has g = 0.";
        case eigen::Failure::lossless:
            return "The round trip loses no light: every mode has |g| = 1, so none stands out by its loss. "
                   "Give the mirrors their edges (an aperture step, such as RWCircAperture).";
        case eigen::Failure::nearlyLossless:
            return "The round trip loses almost no light: " + std::to_string(f.converged) +
                   " fields in a row came back with their power to 1e-10, so its lowest modes do not stand out "
                   "by their loss. Make the apertures smaller (a lower Fresnel number) for modes that do.";
        case eigen::Failure::notFinite:
            return "The round trip makes samples that are not finite (NaN or Inf).";
        case eigen::Failure::notConverged:
            break;
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "No convergence within %lld round trips (%d of the %d modes converged at tol %g): "
                  "raise tol, ask for fewer modes, or make the modes' losses more distinct.",
                  kMostTrips, f.converged, k, tol);
    return text;
}

}  // namespace

int basisVectors(int k) { return std::max(2 * k + 1, 30) + kLargestBlock; }

Modes resonatorModes(const eigen::Apply& roundTrip, const eigen::Partner& partner, const FieldIn& start, int k,
                     double tol) {
    const int n = start.n;
    const std::size_t length = sampleCount(n);
    const std::vector<Complex> v0 = startVector(start);
    eigen::Settings s;
    s.wanted = k;
    s.block = k == 1 ? 1 : 2;
    s.basis = basisVectors(k) - kLargestBlock;
    s.largestBasis = 2 * s.basis;
    s.freshVectors = 1;
    s.largestBlock = kLargestBlock;
    s.maxApplications = kMostTrips;
    s.accurate = [tol](Complex g, double valueError, double residual) {
        return accurate(g, valueError, residual, tol);
    };
    s.partner = partner;
    eigen::Result r;
    try {
        r = eigen::largestEigenvalues(roundTrip, v0.data(), length, s);
    } catch (const eigen::Failure& f) {
        throw Error(failureText(f, k, tol));
    }
    if (std::abs(r.schur(k - 1, k - 1)) <= 1e-14 * std::abs(r.schur(0, 0)))
        throw Error("Fewer than k modes have g other than 0: ask for fewer.");
    Modes m;
    m.trips = r.applications;
    const double dx = start.params.size / n;
    for (int first = 0; first < k;) {
        int count = 1;
        while (first + count < r.count && sameCluster(r, first + count - 1, first + count)) ++count;
        std::vector<std::vector<Complex>> vectors = dense::clusterEigenvectors(r.schur, first, count);
        // The members of a cluster share the mean of their Rayleigh quotients.
        Complex clusterValue = r.schur(first, first);
        if (count > 1) {
            orthonormalize(vectors);
            orderCluster(vectors, r.basis, n);
            clusterValue = 0.0;
            for (const auto& x : vectors) clusterValue += rayleighQuotient(r.schur, x);
            clusterValue /= double(count);
        }
        if (r.twoSided[first]) clusterValue = r.values[first];
        for (int i = 0; i < count && first + i < k; ++i) {
            std::vector<Complex>& x = vectors[i];
            const double length0 = dense::norm(x.data(), x.size());
            for (Complex& e : x) e /= length0;
            m.g.push_back(clusterValue);
            std::vector<Complex> u = samplesOf(r.basis, length, x);
            // Unit power, the largest sample real and positive.
            std::size_t at = 0;
            for (std::size_t l = 1; l < length; ++l)
                if (std::abs(u[l]) > std::abs(u[at])) at = l;
            const Complex phase = std::abs(u[at]) / u[at];
            const double scale = 1.0 / (tall::columnNorm(u.data(), length) * dx);
            for (Complex& e : u) e *= phase * scale;
            m.fields.insert(m.fields.end(), u.begin(), u.end());
        }
        first += count;
    }
    return m;
}

}  // namespace rw::modes
