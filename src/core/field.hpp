// The field as the computing routines see it: N x N interleaved complex samples,
// column-major (row index along y, column index along x), and the grid parameters
// that travel in the field's extra column. Host-free.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>

namespace rw {

using Complex = std::complex<double>;

// Positions of the parameters in the real part of the parameter column.
enum ParamSlot { SLOT_SIZE = 0, SLOT_LAMBDA, SLOT_N, SLOT_CURVATURE, SLOT_FFT_COUNT, PARAM_SLOTS };

struct GridParams {
    double size = 0;       // side length of the square grid
    double lambda = 0;     // wavelength, same unit as size
    int n = 0;             // samples per side
    double curvature = 0;  // nonzero while the field is held in spherical coordinates
    double fftCount = 0;   // net number of forward Fourier transforms applied
};

// The five slots of a parameter column as parameters, N from the field check, and back.
struct ParamSlots {
    double value[PARAM_SLOTS];
};
inline GridParams paramsFromSlots(const ParamSlots& s, int n) {
    GridParams p;
    p.size = s.value[SLOT_SIZE];
    p.lambda = s.value[SLOT_LAMBDA];
    p.n = n;
    p.curvature = s.value[SLOT_CURVATURE];
    p.fftCount = s.value[SLOT_FFT_COUNT];
    return p;
}
inline ParamSlots slotsOfParams(const GridParams& p, int n) {
    return {{p.size, p.lambda, double(n), p.curvature, p.fftCount}};
}

// The parameters an output field inherits from its input: fft_count comes out whole.
inline GridParams copiedParams(const GridParams& in) {
    GridParams out = in;
    out.fftCount = std::trunc(in.fftCount);
    return out;
}

// An input field. Its samples are complex, or, for a field the host holds as a real
// matrix (Octave drops an all-zero imaginary part), real with zero imaginary part: then
// `samples` is null and `realSamples` holds them. Routines read either kind (withSamples
// below, or SampleSource in the transform's first pass) without converting it.
struct FieldIn {
    const Complex* samples = nullptr;  // n * n samples, element (r, c) at c * n + r
    int n = 0;
    GridParams params;
    const double* realSamples = nullptr;  // the samples of a real field (samples null)

    bool isReal() const { return samples == nullptr; }
    Complex sample(std::size_t k) const { return samples ? samples[k] : Complex(realSamples[k], 0.0); }
    Complex at(int row, int col) const { return sample(std::size_t(col) * n + row); }
};

// The samples of a real field read in place: sample k is (data[k], 0).
struct RealSamples {
    const double* data = nullptr;
    Complex operator[](std::size_t k) const { return Complex(data[k], 0.0); }
};

// Calls body(samples) with `samples` indexable like an array of Complex: the field's own
// `const Complex*`, or RealSamples for a real field. A routine written once as a generic
// body reads both kinds without a conversion pass; with the real kind it computes exactly
// what it computes on the same field held as complex with zero imaginary parts.
template <class Body>
decltype(auto) withSamples(const FieldIn& in, Body&& body) {
    if (in.samples) return body(in.samples);
    return body(RealSamples{in.realSamples});
}

struct FieldOut {
    // n * n samples, zero-filled when handed to a routine unless it writes every one of
    // them (its gateway may then ask the host to skip the fill)
    Complex* samples = nullptr;
    int n = 0;
    GridParams params;  // written to the parameter column after the routine returns

    Complex& at(int row, int col) { return samples[std::size_t(col) * n + row]; }
};

inline std::size_t sampleCount(int n) { return std::size_t(n) * std::size_t(n); }

// Coordinate of row or column i on the standard grid: the centre sits at index n / 2.
inline double sampleCoordinate(int i, int n, double size) { return (i - n / 2) * (size / n); }

}  // namespace rw
