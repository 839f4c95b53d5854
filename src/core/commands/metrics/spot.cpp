#include "spot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "column_blocks.hpp"
#include "fft.hpp"
#include "measured_field.hpp"

namespace rw {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The spectral derivative of the samples along x (alongX) or y into `d`: each line
// transformed, multiplied by i 2 pi u for its frequencies u = j / size (j from -N/2 to
// N/2 - 1 in the transform's order, the order of RWFieldFFT's centred spectrum), and
// transformed back.
void spectralDerivative(const ConvertedSamples& e, int n, double size, bool alongX, std::vector<Complex>& d) {
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        Complex* const out = d.data();
        const int rows = n;
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < rows; ++r) out[std::size_t(c) * rows + r] = e.at(r, c);
    });
    if (alongX) fft::transformRows(d.data(), n, n, n, -1, 1.0);
    else fft::transformColumns(d.data(), n, n, n, -1, 1.0);
    // The inverse's 1/N is folded into the factor.
    std::vector<double> factor(n);
    for (int k = 0; k < n; ++k) factor[k] = kTwoPi * double(k < (n + 1) / 2 ? k : k - n) / size / n;
    forEachColumnBlock(n, n, 1.0, [&](int c0, int c1) {
        Complex* const out = d.data();
        const double* const f = factor.data();
        const int rows = n;
        const bool x = alongX;
        for (int c = c0; c < c1; ++c)
            for (int r = 0; r < rows; ++r) {
                Complex& v = out[std::size_t(c) * rows + r];
                const double g = f[x ? c : r];
                v = Complex(-g * v.imag(), g * v.real());
            }
    });
    if (alongX) fft::transformRows(d.data(), n, n, n, 1, 1.0);
    else fft::transformColumns(d.data(), n, n, n, 1, 1.0);
}

// Im(conj(a) b)
inline double crossImag(Complex a, Complex b) { return a.real() * b.imag() - a.imag() * b.real(); }

}  // namespace

SpotMetrics measureSpot(const FieldIn& in) {
    requireMeasurable(in.params);
    const int n = in.n;
    const double size = in.params.size;
    const double spacing = size / n;
    const ConvertedSamples e(in);
    SpotMetrics s;

    // Intensity sum, first moments and peak.
    std::vector<double> blockPeak(n, 0.0);
    const std::array<double, 3> first = sumOverColumnBlocks<3>(n, n, 2.0, [&](int c0, int c1, std::array<double, 3>& sum) {
        double peak = 0.0;
        for (int c = c0; c < c1; ++c) {
            const double x = sampleCoordinate(c, n, size);
            for (int r = 0; r < n; ++r) {
                const double intensity = std::norm(e.at(r, c));
                sum[0] += intensity;
                sum[1] += x * intensity;
                sum[2] += sampleCoordinate(r, n, size) * intensity;
                peak = std::max(peak, intensity);
            }
        }
        blockPeak[c0] = peak;
    });
    const double total = requirePower(first[0]);
    // In the samples' own scale again (Inf or 0 where it lies beyond doubles).
    s.power = total / e.unit() / e.unit() * spacing * spacing;
    s.peak = *std::max_element(blockPeak.begin(), blockPeak.end()) / e.unit() / e.unit();
    const double centre[2] = {first[1] / total, first[2] / total};
    s.centroid[0] = centre[0];
    s.centroid[1] = centre[1];

    // Second central moments of position.
    const std::array<double, 2> second = sumOverColumnBlocks<2>(n, n, 2.0, [&](int c0, int c1, std::array<double, 2>& sum) {
        for (int c = c0; c < c1; ++c) {
            const double x = sampleCoordinate(c, n, size) - centre[0];
            for (int r = 0; r < n; ++r) {
                const double y = sampleCoordinate(r, n, size) - centre[1];
                const double intensity = std::norm(e.at(r, c));
                sum[0] += x * x * intensity;
                sum[1] += y * y * intensity;
            }
        }
    });

    // Direction moments along each axis from the derivative D of the samples:
    // <u> = sum Im(E* D) / (2 pi S), <(u - <u>)^2> = sum |D - 2 pi i <u> E|^2 / (4 pi^2 S),
    // <(x - <x>)(u - <u>)> = sum (x - <x>) Im(E* D) / (2 pi S).
    std::vector<Complex> d(sampleCount(n));
    for (int axis = 0; axis < 2; ++axis) {
        const bool alongX = axis == 0;
        spectralDerivative(e, n, size, alongX, d);
        const std::array<double, 1> mean = sumOverColumnBlocks<1>(n, n, 2.0, [&](int c0, int c1, std::array<double, 1>& sum) {
            for (int c = c0; c < c1; ++c)
                for (int r = 0; r < n; ++r) sum[0] += crossImag(e.at(r, c), d[std::size_t(c) * n + r]);
        });
        const double meanU = mean[0] / (kTwoPi * total);
        const double tilt = kTwoPi * meanU;
        const std::array<double, 2> mixed = sumOverColumnBlocks<2>(n, n, 4.0, [&](int c0, int c1, std::array<double, 2>& sum) {
            for (int c = c0; c < c1; ++c)
                for (int r = 0; r < n; ++r) {
                    const Complex v = e.at(r, c), dv = d[std::size_t(c) * n + r];
                    // D - i 2 pi <u> E: the derivative with the mean tilt taken out.
                    const Complex tiltFree(dv.real() + tilt * v.imag(), dv.imag() - tilt * v.real());
                    const double offset = sampleCoordinate(alongX ? c : r, n, size) - centre[axis];
                    sum[0] += std::norm(tiltFree);
                    sum[1] += offset * crossImag(v, dv);
                }
        });
        const double varX = second[axis] / total;
        const double varU = mixed[0] / (kTwoPi * kTwoPi * total);
        const double covXU = mixed[1] / (kTwoPi * total);
        s.d4sigma[axis] = 4.0 * std::sqrt(varX);
        s.m2[axis] = 2.0 * kTwoPi * std::sqrt(std::max(0.0, varX * varU - covXU * covXU));
    }
    return s;
}

}  // namespace rw
