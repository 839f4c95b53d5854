// Phase screens of atmospheric turbulence: the field times exp(i phi), phi a random
// screen with the modified von Karman phase spectrum, in cycles per length unit,
//     Phi(f) = 0.023 r0^(-5/3) exp(-(f/fm)^2) (f^2 + f0^2)^(-11/6),
// fm = 5.92 / (2 pi l0) (no inner scale for l0 = 0), f0 = 1/L0 (Kolmogorov for L0 = Inf),
// whose structure function is D(r) = 2 int Phi(f) (1 - cos 2 pi f.r) d^2f, for
// Kolmogorov 6.88 (r/r0)^(5/3).
//
// How the screen is made (each part chosen so that D(r) at the samples is that of the
// continuous screen):
// - An FFT screen: phi = sum_k c_k exp(2 pi i (kx col + ky row)/n), c_k complex normal,
//   c_-k = conj c_k, E|c_k|^2 = w_k. w_k is Phi df^2 (df = 1/(n dx)) summed over
//   the bin's aliases f_k + (m, q)/dx, since the samples of a continuous screen carry
//   the power beyond the Nyquist frequency folded into the band (the nearest eight
//   from a table of up to 64 intervals over the band, the rest to |m|, |q| <= 8 from
//   one of 8, both interpolated bilinearly).
// - The bin at zero frequency is left out; the eight around it, and one level of Lane's
//   subharmonics (eight components at df/3, each the centre of one cell of the 3 x 3
//   division of the bin at zero frequency), carry the second moment of
//   the spectrum over their cell, w = int_cell Phi |f|^2 d^2f / |f_c|^2, where Phi
//   varies too fast for its value at the centre to stand for the cell: the moment is
//   what a cell adds to D at lags short against its period.
// - The cell left at the middle adds a random tilt, whose variance int_cell Phi
//   (2 pi fx)^2 d^2f is all it adds to D at lags short against 3 times the grid (more
//   levels of subharmonics change D by less than 0.1% from 2 samples to N/4).
// Each component's value at the grid's centre is subtracted: the screen has no piston
// from the subharmonics, whose variance grows without bound for Kolmogorov.
//
// Random numbers: Philox4x32-10 (counter_random.hpp) keyed by the seed. The
// coefficients are Hermitian (the screen is real): a bin and its mirror (-row, -col)
// share one complex normal value, from counter col n + row of stream 0 of the one with
// the smaller such index; subharmonic (level p, a, b) counter
// 9 (p - 1) + 3 (a + 1) + (b + 1) of stream 1, the tilt counter 1000 of stream 1. So the
// screen is a function of seed, n and the spectrum alone, the same for any thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

struct TurbulenceSpectrum {
    double r0 = 0;          // Fried parameter, length unit of the grid
    double outerScale = 0;  // L0 (Inf: none)
    double innerScale = 0;  // l0 (0: none)
};

// Refuses a spectrum that is not one: r0 <= 0, L0 <= 0, l0 < 0, l0 >= L0, NaN.
void checkTurbulenceSpectrum(const TurbulenceSpectrum& spectrum);

// The seed argument as the generator's key: whole numbers 0 .. 2^53 (every one a double
// holds exactly); throws otherwise.
std::uint64_t turbulenceSeed(double seed);

// The phase spectrum Phi(fx, fy) above, in radians^2 per (cycle per length unit)^2.
double turbulencePhaseSpectrum(const TurbulenceSpectrum& spectrum, double fx, double fy);

// Refuses a field the screen cannot be applied to: in spherical coordinates, in the
// spectral domain, or with a grid size that is not positive and finite.
void checkTurbulenceField(const GridParams& params);

// out = in times exp(i phi) for the screen of `seed` on in's grid (spacing size / n).
// Refuses what checkTurbulenceField refuses. out's samples are the work array of the transform: out
// must not be in.
void turbulence(const FieldIn& in, const TurbulenceSpectrum& spectrum, std::uint64_t seed, FieldOut& out);

// The same as an element (sample_map.hpp), so that a system of steps can apply it in one
// pass with its neighbours. The screen is computed here, on the calling thread (its
// transform cannot run inside a pass over columns), and the element only multiplies:
// into `work`, the n x n samples the element will then be applied into (the command's
// output, not in's samples), or, for work null, into a buffer the element holds (a
// system's run, whose output is not known yet). The same bits either way.
SampleMapPtr turbulenceMap(const FieldIn& in, const TurbulenceSpectrum& spectrum, std::uint64_t seed, Complex* work);

// The screen phi alone (radians), n x n, column-major, spacing dx: what turbulence()
// multiplies a field with.
std::vector<double> turbulenceScreen(const TurbulenceSpectrum& spectrum, std::uint64_t seed, int n, double dx);

// The screen's own structure function, the expectation over seeds of
// (phi(x + lag dx, y) - phi(x, y))^2 at each lag (in samples, along a row), from the
// variances of its components: 2 sum w (1 - cos 2 pi f lag dx) + sigma_tilt^2 (lag dx)^2.
std::vector<double> turbulenceScreenStructure(const TurbulenceSpectrum& spectrum, int n, double dx,
                                              const std::vector<double>& lags);

}  // namespace rw
