// Discrete Fourier transforms of interleaved complex samples, in place, on FFTW3.
//
// Definition (every function here): with sign s (+1 or -1) each transformed line or
// grid x becomes
//     X[k] = sum over j of x[j] * exp(s * 2 pi i * j k / L)
// (in two dimensions the sum runs over both indices), and then the scaling rule:
//     scaling exactly 0.0 or 1.0   no scaling
//     scaling < 0                  divide by the number of points of one transform
//                                  (M * M in two dimensions, L in one)
//     any other value v            divide by v
// A 2D pair with opposite signs, each scaled by M, returns the data it started from
// (1/M * 1/M * M^2 = 1); so does a 1D pair scaled by L and 1.0, or by -1 and 1.0.
//
// Layout: column-major, element (r, c) of a grid with leading dimension ld at c * ld + r.
//
// Plans are made on first use of a size, layout and direction and kept for the life of
// the process (one plug-in), so repeated calls cost only the transform itself. The
// threads' scratch is kept from call to call while all of it is small (8 MiB at most);
// larger scratch goes back to the system when the command ends (the hosts' frames hold
// a ScratchOfACall), so memory after such a call is what it was before. The work of a
// call is shared out among the threads of rw::parallel, with results identical for any
// thread count; calls themselves must not overlap (the host calls a plug-in one call at
// a time).
//
// Failures throw rw::Error: "Not enough memory." when FFTW cannot obtain a plan or
// buffer, "Error: fftn() - dimension error" for a size of 0 or less, a clear message for
// a sign other than +1 or -1. The data are unchanged when a call throws.
#pragma once

#include <complex>
#include <vector>

#include "sample_map.hpp"
#include "sample_source.hpp"

namespace rw::fft {

using Complex = std::complex<double>;

// Two-dimensional transform of an M x M grid, contiguous (leading dimension M).
void transform2d(Complex* data, int m, int sign, double scaling);

// Where transformCentred applies the centring factors of `sign` (applyCentring of
// checkerboard.hpp): on the samples before the transform, or on the result after it.
enum class Centring { Before, After };

// out = T(sign)(centring . in), or centring . T(sign)(in), scaled as transform2d, on an
// M x M grid: the same values as applyCentring and transform2d in sequence, in fewer
// sweeps over memory. `in` may be out's own samples.
void transformCentred(const SampleSource& in, Complex* out, int m, int sign, double scaling, Centring where);

// `count` columns of `length` samples each: column j occupies data[j * ld + 0 .. length),
// ld >= length. With ld == length the columns are contiguous (a length x count array).
void transformColumns(Complex* data, int length, int count, int ld, int sign, double scaling);

// `count` rows of `length` samples each, in an array with leading dimension ld
// (ld >= count): element c of row i is data[c * ld + i].
void transformRows(Complex* data, int length, int count, int ld, int sign, double scaling);

// A multiplication of the spectrum, applied to blocks of consecutive rows: row k of a
// block (spectral row firstRow + k) holds its m coefficients contiguously at
// rows[k * m + c] for column c. Row and column indices are in the transform's own order
// (zero frequency at index 0).
class SpectralFilter {
public:
    virtual ~SpectralFilter() = default;
    virtual void applyToRows(Complex* rows, int firstRow, int count, int m) const = 0;
};

// out = factor * T(-sign)(filter . T(sign)(in)) on an M x M grid, each transform scaled
// by M: a spectral filtering in one sweep, each block of rows filtered while in cache.
// `in` is only read; it may be `out` itself. `fused.before` takes each block of columns
// from `in` in place of the first pass's copy, `fused.after` runs on each block of the
// result once it is final, both while the block is in cache.
void filter2d(const SampleSource& in, Complex* out, int m, int sign, const SpectralFilter& filter, Complex factor,
              FusedMaps fused = {});

// The spectrum (sign -1, unscaled) of a convolution kernel laid out circularly on
// `length` points, times `factor`: kernel[k] is the weight of offset firstOffset + k and
// sits at index (firstOffset + k) mod length. A line zero-padded to `length`, transformed
// with sign -1, multiplied by this spectrum and transformed back with sign +1 unscaled,
// is `length` times its linear convolution with the kernel, free of wrap-around while
// length >= line length + kernel.size() - 1. Needs -length <= firstOffset and
// firstOffset + kernel.size() <= length.
std::vector<Complex> kernelSpectrum(const std::vector<Complex>& kernel, int firstOffset, int length,
                                    Complex factor);

// Linear convolution of `count` lines by zero-padded transforms of `length` points, each
// block of lines in one pass while in cache: a line's first `inLength` samples, padded
// with zeros to `length`, are transformed with sign -1 unscaled, multiplied by
// `spectrum` (its `length` values, e.g. from kernelSpectrum carrying the 1/length),
// transformed back with sign +1 unscaled, and the first `outLength` samples of the
// result are written out. Needs inLength, outLength <= length.
//   convolveColumns: line j of the input is in[j * inLd + r], r < inLength (inLd >=
//                    inLength); of the output out[j * outLd + r], r < outLength.
//   convolveRows:    line i is row i: element c at in[c * inLd + i], c < inLength; of the
//                    output at out[c * outLd + i], c < outLength (inLd, outLd >= count).
// `in` is only read; it may be `out` itself when inLd == outLd (each block of lines is
// read whole before it is written). Nothing outside the output lines is written.
void convolveColumns(const SampleSource& in, int inLength, int inLd, Complex* out, int outLength, int outLd, int count,
                     const std::vector<Complex>& spectrum);
void convolveRows(const Complex* in, int inLength, int inLd, Complex* out, int outLength, int outLd, int count,
                  const std::vector<Complex>& spectrum);

// The smallest length >= minimum whose only prime factors are 2, 3, 5 and 7: the
// lengths this adapter transforms fastest, for zero-padded convolutions. Throws
// std::bad_alloc when no such length fits in an int (no array that long can be had).
int fastLength(int minimum);

// Drops every kept plan and buffer (for tests and benchmarks of first-call cost).
void forgetPlans();

// Gives the threads' scratch back to the system (a later transform maps it again).
void releaseScratch();

// At the end of a command: keeps the threads' scratch for the next one when it is small,
// else gives it back (releaseScratch).
void endCallScratch();

// Ends the threads' scratch of a command when it ends, however it ends (one per host
// frame): small scratch is kept for the next command, larger scratch released.
struct ScratchOfACall {
    ScratchOfACall() = default;
    ScratchOfACall(const ScratchOfACall&) = delete;
    ScratchOfACall& operator=(const ScratchOfACall&) = delete;
    ~ScratchOfACall() { endCallScratch(); }
};

}  // namespace rw::fft
