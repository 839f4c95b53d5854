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
        : conjugate_(z < 0), f2_(n), part_(n), turns_(n), reduced_(n) {
        K_ = std::fabs(z) * lambda * 0.5;
        const int h = n / 2;
        for (int j = 0; j < n; ++j) {
            const int centred = (j + h) % n;  // position of transform index j on the centred grid
            const double f = (centred - h) / size;
            f2_[j] = f * f;
            part_[j] = f2_[j] * K_;
            turns_[j] = std::trunc(part_[j]);
            const double phi = (turns_[j] - part_[j]) * kTwoPiSpectral;
            reduced_[j] = {std::cos(phi), std::sin(phi)};
        }
    }

    void applyToRows(Complex* rows, int firstRow, int count, int n) const override {
        for (int k = 0; k < count; ++k) {
            const int r = firstRow + k;
            const double f2r = f2_[r], br = part_[r], nr = turns_[r];
            const Complex er = reduced_[r];
            Complex* row = rows + std::size_t(k) * n;
            for (int c = 0; c < n; ++c) {
                const double w = (f2_[c] + f2r) * K_;
                // x + e = w - a_c exactly (two-sum), then x - b_r is exact (Sterbenz).
                const double x = w - part_[c];
                const double virt = x - w;
                const double e = (w - (x - virt)) + (-part_[c] - virt);
                const double d = (x - br) + e;
                const double m = std::trunc(w) - turns_[c] - nr;
                const double t = m * kTurnExcess - kTwoPiSpectral * d;
                const Complex correction = std::fabs(t) < 1e-5 ? Complex(1.0 - 0.5 * t * t, t)
                                                               : Complex(std::cos(t), std::sin(t));
                Complex phase = reduced_[c] * er * correction;
                if (conjugate_) phase = std::conj(phase);
                row[c] *= phase;
            }
        }
    }

private:
    bool conjugate_;
    double K_;
    std::vector<double> f2_, part_, turns_;
    std::vector<Complex> reduced_;
};

}  // namespace

void spectralStep(const Complex* in, Complex* out, int n, double size, double lambda, double z, Complex factor) {
    const FresnelTransfer transfer(n, size, lambda, z);
    // Sign +1 first for z >= 0, -1 for z < 0; the transfer function is even in both
    // frequencies, so it serves either order of the coefficients.
    fft::filter2d(in, out, n, z < 0 ? -1 : 1, transfer, factor);
}

}  // namespace rw
