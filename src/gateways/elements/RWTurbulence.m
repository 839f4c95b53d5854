% RWTurbulence  Applies a random phase screen of atmospheric turbulence.
%
%   Fout = RWTurbulence(r0, L0, l0, seed, Fin)
%
%   r0    Fried parameter at the field's wavelength, > 0, in the length unit of the
%         grid (r0 scales with the wavelength as lambda^(6/5))
%   L0    outer scale, > 0, Inf for none (Kolmogorov)
%   l0    inner scale, >= 0 and < L0, 0 for none
%   seed  a whole number from 0 to 2^53 that chooses the screen
%   Fin   the input field (spatial domain, normal coordinates)
%
%   Every sample is multiplied by exp(i*phi): the amplitude is kept. phi is a random
%   screen on Fin's grid (spacing dx = size/N) with the modified von Karman spectrum
%     Phi(f) = 0.023 r0^(-5/3) exp(-(f/fm)^2) (f^2 + f0^2)^(-11/6)
%   in radians^2 per (cycle per length unit)^2, fm = 5.92/(2*pi*l0), f0 = 1/L0; in
%   radians per length kappa = 2*pi*f it is 0.49 r0^(-5/3) exp(-kappa^2/km^2)
%   (kappa^2 + k0^2)^(-11/6), km = 5.92/l0, k0 = 2*pi/L0. Its structure function
%   D(r) = <(phi(x + r) - phi(x))^2> is 6.88 (r/r0)^(5/3) for Kolmogorov.
%
%   The screen: an FFT screen (the transform of Hermitian complex normal
%   coefficients), each bin's variance the spectrum summed over the bin and its
%   aliases (the samples of a continuous screen carry the power beyond the Nyquist
%   frequency folded into the band); Lane's subharmonics at a third of the grid's
%   lowest frequency (Lane, Glindemann and Dainty, Waves in Random Media 2, 209, 1992);
%   the bins next to zero frequency and the subharmonics weighted by the spectrum's
%   second moment over their cells, and the cell left at the middle added as a random
%   tilt of the variance it holds. Over 1000 screens on N = 128, D(r) is within 3.1%
%   of 6.88 (r/r0)^(5/3) from 2 samples to N/4 (+-0.7% to 1.8%), and the expectation
%   of the screen's variances within 1.1% (the literature's FFT screen with three
%   levels of subharmonics: 0.87 to 0.73 of it); bench/README.md has the table. Neither the
%   subharmonics nor the tilt carry a piston: the screen is 0 on average at the
%   grid's centre.
%
%   The seed: the same seed on the same grid (N and size) and spectrum gives the same
%   screen, bit for bit, in Octave and Python and for any number of threads; distinct
%   seeds give independent screens. The random numbers are Philox4x32-10 (Salmon et
%   al., SC 2011), a counter-based generator keyed by the seed: a pair of mirror FFT
%   bins (r, c) and (-r, -c) (transform order) takes counter c*N + r of stream 0 of the
%   one with the smaller such index, two normal values from its four words by the
%   ziggurat of Marsaglia and Tsang (2000; the few in a wedge or the tail take more
%   words from further counters). RWRandomPhase is another thing: a uniform
%   phase noise, one value per sample.
%
%   What the grid needs: dx well below r0 (at r0/dx = 2 neighbouring samples differ
%   by 2.2 rad rms), and a grid that holds the scales that matter: the subharmonics
%   bring in the frequencies below 1/size, so a grid smaller than L0 still has the
%   right D(r) at its lags. The FFT part of the screen is periodic over the grid: a
%   beam that reaches the edge meets its own screen again (see RWTurbulencePath for
%   the absorbing edge of a path).
%
%   The field's curvature must be 0 ("No spherical coordinates allowed. Use RWConvert
%   first") and its fft_count 0 (a screen belongs to the spatial domain); fft_count is
%   carried. Errors: "r0 must be a positive, finite Fried parameter."; "L0 must be
%   positive (Inf for no outer scale)."; "l0 must be zero or positive and finite (0
%   for no inner scale)."; "l0 must be smaller than L0."; "seed must be a whole number
%   from 0 to 2^53."; "The field's grid size must be positive and finite.".
%
%   Example (a screen of r0 = 5 cm on a 1 m grid, and its phase):
%     F = RWTurbulence(0.05, Inf, 0, 1, RWBegin(1, 1e-6, 256));
%     phi = angle(F(:, 1:256));        % wrapped; RWPhaseUnwrap unwraps it
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWRandomPhase, RWZernikeFit, RWSystem, RWForvard.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWTurbulence(0.05, np.inf, 0, 1, rw.RWBegin(1, 1e-6, 256))
%     phi = np.angle(F[:, :256])       # wrapped; RWPhaseUnwrap unwraps it
