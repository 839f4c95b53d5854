#include "spectral_step.hpp"

#include <cmath>
#include <vector>

#include "fft.hpp"

namespace rw {
namespace {

// 6.283185308 - 2 pi: the phase that one whole turn leaves behind.
const double kTurnExcess = kTwoPiSpectral - 2.0 * std::acos(-1.0);

// The transfer function, evaluated while each block of spectral rows is in cache.
//
// The reduced phase phi = (trunc(w) - w) 2pi' (2pi' = 6.283185308) of w = fx^2 K + fy^2 K
// separates into a column factor and a row factor reduced on their own,
//     exp(i phi) = E(a_c) E(b_r) exp(i (m (2pi' - 2pi) - 2pi' d)),
// with a_c, b_r the column and row parts of w, E(a) = exp(-i 2pi' (a - trunc a)), m the
// integer trunc(w) - trunc(a_c) - trunc(b_r) (0 or 1 up to rounding) and d the rounding
// difference w - a_c - b_r, formed exactly. w itself is formed as the literal formula
// forms it, so the result matches the per-sample cosine and sine of phi to rounding,
// at the cost of a few multiplications per sample instead of a cosine and a sine.
class FresnelTransfer : public fft::SpectralFilter {
public:
    FresnelTransfer(int n, double size, double lambda, double z)
        : conjugate_(z < 0), f2_(n), part_(n), turns_(n), reducedRe_(n), reducedIm_(n) {
        K_ = std::fabs(z) * lambda * 0.5;
        const int h = n / 2;
        for (int j = 0; j < n; ++j) {
            const int centred = (j + h) % n;  // position of transform index j on the centred grid
            const double f = (centred - h) / size;
            f2_[j] = f * f;
            part_[j] = f2_[j] * K_;
            turns_[j] = std::trunc(part_[j]);
            const double phi = (turns_[j] - part_[j]) * kTwoPiSpectral;
            reducedRe_[j] = std::cos(phi);
            reducedIm_[j] = std::sin(phi);
        }
    }

    void applyToRows(Complex* rows, int firstRow, int count, int n) const override {
        const double sign = conjugate_ ? -1.0 : 1.0;
        for (int k = 0; k < count; ++k) {
            const int r = firstRow + k;
            const double f2r = f2_[r], br = part_[r], nr = turns_[r];
            const double err = reducedRe_[r], eri = sign * reducedIm_[r];
            double* row = reinterpret_cast<double*>(rows + std::size_t(k) * n);  // re, im pairs
            for (int c = 0; c < n; ++c) {
                const double w = (f2_[c] + f2r) * K_;
                // x + e = w - a_c exactly (two-sum), then x - b_r is exact (Sterbenz).
                const double x = w - part_[c];
                const double virt = x - w;
                const double e = (w - (x - virt)) + (-part_[c] - virt);
                const double d = (x - br) + e;
                const double m = std::trunc(w) - turns_[c] - nr;
                const double t = sign * (m * kTurnExcess - kTwoPiSpectral * d);
                // exp(i t) to second order: |t| stays near 1e-9 unless w exceeds 2^40 turns,
                // where no evaluation of the phase keeps any accuracy.
                const double cr = 1.0 - 0.5 * t * t, ci = t;
                // Real arithmetic: std::complex products guard against infinities and do
                // not vectorise.
                const double ecr = reducedRe_[c], eci = sign * reducedIm_[c];
                const double pr = ecr * err - eci * eri, pi = ecr * eri + eci * err;
                const double qr = pr * cr - pi * ci, qi = pr * ci + pi * cr;
                const double re = row[2 * c], im = row[2 * c + 1];
                row[2 * c] = re * qr - im * qi;
                row[2 * c + 1] = re * qi + im * qr;
            }
        }
    }

private:
    bool conjugate_;
    double K_;
    std::vector<double> f2_, part_, turns_, reducedRe_, reducedIm_;
};

}  // namespace

void spectralStep(const SampleSource& in, Complex* out, int n, double size, double lambda, double z, Complex factor,
                  FusedMaps fused) {
    const FresnelTransfer transfer(n, size, lambda, z);
    // Sign +1 first for z >= 0, -1 for z < 0; the transfer function is even in both
    // frequencies, so it serves either order of the coefficients.
    fft::filter2d(in, out, n, z < 0 ? -1 : 1, transfer, factor, fused);
}

}  // namespace rw
