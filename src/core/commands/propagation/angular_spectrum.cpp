#include "angular_spectrum.hpp"

#include <cmath>
#include <vector>

#include "thin_phase.hpp"
#include "error.hpp"
#include "fft.hpp"

namespace rw {
namespace {

const double kTwoPi = 2.0 * std::acos(-1.0);

// The transfer function, evaluated per sample while each block of spectral rows is in
// cache. The phase in turns, (z / lambda) sqrt(1 - u) with u = lambda^2 (fx^2 + fy^2), is
// split into the whole distance in wavelengths, reduced once, and the small remainder
// -(z / lambda) u / (1 + sqrt(1 - u)), formed without cancellation: the argument of the
// cosine and sine stays below one turn however long the distance.
class ExactTransfer : public fft::SpectralFilter {
public:
    ExactTransfer(int n, double size, double lambda, double z)
        : waves_(z / lambda), u_(n), inBand_(n) {
        const double limit = angularSpectrumBandLimit(z, lambda, 1.0 / size);
        const int h = n / 2;
        for (int j = 0; j < n; ++j) {
            const int centred = (j + h) % n;  // position of transform index j on the centred grid
            const double f = (centred - h) / size;
            u_[j] = (lambda * f) * (lambda * f);
            inBand_[j] = std::fabs(f) <= limit;
        }
        wholeTurns_ = waves_ - std::trunc(waves_);
    }

    void applyToRows(Complex* rows, int firstRow, int count, int n) const override {
        for (int k = 0; k < count; ++k) {
            const int r = firstRow + k;
            Complex* row = rows + std::size_t(k) * n;
            for (int c = 0; c < n; ++c) {
                const double u = u_[c] + u_[r];
                if (!(inBand_[r] && inBand_[c]) || u > 1.0) {
                    row[c] = 0.0;
                    continue;
                }
                double turns = wholeTurns_ - waves_ * u / (1.0 + std::sqrt(1.0 - u));
                turns -= std::round(turns);
                const double phi = kTwoPi * turns;
                const double cr = std::cos(phi), ci = std::sin(phi);
                const double re = row[c].real(), im = row[c].imag();
                row[c] = Complex(re * cr - im * ci, re * ci + im * cr);
            }
        }
    }

private:
    double waves_, wholeTurns_ = 0.0;
    std::vector<double> u_;
    std::vector<char> inBand_;
};

}  // namespace

double angularSpectrumBandLimit(double z, double lambda, double du) {
    const double a = 2.0 * du * z;
    return 1.0 / (lambda * std::sqrt(a * a + 1.0));
}

void angularSpectrum(double z, const FieldIn& in, FieldOut& out) {
    if (in.params.curvature != 0.0) throw Error(kNoSphericalCoordinates);
    const double size = in.params.size, lambda = in.params.lambda;
    if (!(std::isfinite(lambda) && lambda > 0.0 && std::isfinite(size) && size > 0.0))
        throw Error("The field's wavelength and size must be positive.");
    if (!std::isfinite(z)) throw Error("z must be finite.");
    const ExactTransfer transfer(in.n, size, lambda, z);
    // The transfer function is even in both frequencies: either sign of the first
    // transform serves.
    fft::filter2d(in, out.samples, in.n, 1, transfer, Complex(1.0, 0.0));
}

}  // namespace rw
