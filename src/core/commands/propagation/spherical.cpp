#include "spherical.hpp"

#include <algorithm>
#include <utility>

#include "parallel.hpp"
#include "spectral_step.hpp"

namespace rw {
namespace {

// The radius that stands for a flat wavefront.
double flatRadius(const GridParams& p) { return p.size * p.size * 10000000.0 / p.lambda; }

// Element (r, c) exchanged with (c0 - r, c0 - c) modulo n, c0 = 2 (n / 2): a half turn
// about the sample at row n / 2, column n / 2, the grid centre. For even n the first row
// and column (no partner on the grid) turn onto themselves. Each pair of columns is
// exchanged by the thread whose chunk holds the smaller of the two.
void turnAboutCentre(Complex* samples, int n) {
    const int c0 = 2 * (n / 2);
    auto mirror = [&](int i) { return (c0 - i) % n; };
    parallel::forEachChunk(std::size_t(n), 16, 2.0 * n, [&](std::size_t first, std::size_t last) {
        for (int c = int(first); c < int(last); ++c) {
            const int cm = mirror(c);
            if (cm < c) continue;  // that column pair is another's
            Complex* a = samples + std::size_t(c) * n;
            Complex* b = samples + std::size_t(cm) * n;
            for (int r = 0; r < n; ++r) {
                const int rm = mirror(r);
                if (cm == c && rm <= r) continue;  // within one column: each pair once
                std::swap(a[r], b[rm]);
            }
        }
    });
}

}  // namespace

SphericalStep sphericalStep(double f, double z, const GridParams& in, double atFocus) {
    SphericalStep s;
    const double R = in.curvature != 0.0 ? 1.0 / in.curvature : flatRadius(in);
    s.fEff = R + f == 0.0 ? flatRadius(in) : R * f / (R + f);
    s.t = z - s.fEff;
    s.zEff = s.t == 0.0 ? atFocus : -(s.fEff * z / s.t);
    s.m = (s.fEff - z) / s.fEff;
    s.newSize = in.size * s.m;
    s.newCurvature = -1.0 / s.t;
    return s;
}

void lensForvard(double f, double z, const FieldIn& in, FieldOut& out) {
    const SphericalStep s = sphericalStep(f, z, in.params, 10000000.0);
    // The division by m rides on the step's output pass; the turn is exact either side.
    spectralStep(in, out.samples, in.n, in.params.size, in.params.lambda, s.zEff,
                 Complex(1.0 / s.m, 0.0));
    if (s.zEff < 0) turnAboutCentre(out.samples, in.n);
    out.params.size = s.newSize;
    out.params.curvature = s.newCurvature;
}

}  // namespace rw
