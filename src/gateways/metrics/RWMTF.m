% RWMTF  Modulation transfer function of a focal-plane field.
%
%   [M, fx, fy] = RWMTF(Fin)
%   [Mx, My, nu] = RWMTF(Fin, nu)
%
%   Fin   a focal-plane field (never changed): the coherent amplitude of the image of
%         a point, in the spatial domain
%
%   M     the modulation transfer function of incoherent imaging, N x N: the modulus
%         of the Fourier transform of the intensity |Fin|^2, divided by its value at
%         zero frequency (so exactly 1 there), laid out like the spectrum of
%         RWFieldFFT(1, Fin): zero frequency at row and column N/2 + 1
%   fx    the spatial frequencies of the columns, -((0:N-1) - N/2)/size, 1 x N, in
%         cycles per length unit of the grid size: RWGrid's fx, the frequencies
%         RWFieldFFT(1, Fin)'s columns hold (descending; M is even, so its column c
%         is also the MTF at -fx(c))
%   fy    the same for the rows, N x 1
%
%   With nu (real, finite spatial frequencies in cycles per length unit, any array,
%   any values, not only the grid's), Mx and My are the MTF at those frequencies
%   along x and along y, in the shape of nu: the transform of the intensity the
%   samples stand for, evaluated there from the intensity's sums down the columns
%   and along the rows (no interpolation between the grid's frequencies; at them,
%   the values of M). RWMTF(F, 5e4) with the grid in metres is the MTF at 50
%   cycles/mm. The third output is nu as given.
%
%   The intensity must be sampled finely enough for its spectrum to fit the grid:
%   an image formed through a pupil of diameter D at focal length f carries
%   frequencies up to D/(lambda*f), so the spacing size/N must be at most
%   lambda*f/(2*D). A field in spherical coordinates is measured as RWConvert
%   returns it, on its current grid.
%
%   Errors: a frequency that is not a finite real number, a field in the spectral domain (fft_count not 0), a field whose samples
%   are all 0 ("Zero beam power").
%
%   Example:
%     F = RWCircAperture(0.0025, 0, 0, RWBegin(0.02, 1e-6, 512));
%     F = RWForvard(1, RWLens(1, 0, 0, F));         % focus of a 5 mm pupil, f = 1 m
%     [M, fx] = RWMTF(F);
%     nu = min(abs(fx) / (0.005 / 1e-6), 1);        % frequency over the cut-off D/(lambda f)
%     plot(fx, M(257, :), fx, 2/pi * (acos(nu) - nu .* sqrt(1 - nu.^2)), '--')
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWSpot, RWEncircledEnergy, RWFieldFFT, RWIntensity.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWCircAperture(0.0025, 0, 0, rw.RWBegin(0.02, 1e-6, 512))
%     F = rw.RWForvard(1, rw.RWLens(1, 0, 0, F))     # focus of a 5 mm pupil, f = 1 m
%     M, fx, fy = rw.RWMTF(F)
%     nu = np.minimum(np.abs(fx) / (0.005 / 1e-6), 1)  # frequency over the cut-off D/(lambda f)
%     mtf = 2 / np.pi * (np.arccos(nu) - nu * np.sqrt(1 - nu ** 2))
%     profile = M[256, :]                             # the computed MTF along x
