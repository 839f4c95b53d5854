% RWForvard  Propagates a field through free space by the spectral (FFT) method.
%
%   Fout = RWForvard(z, Fin)
%
%   z       propagation distance, in the unit of the grid size and wavelength; any
%           sign (negative z propagates backwards), 0 returns the field unchanged
%   Fin     the input field
%
%   Fout has the grid of Fin (same size and N). The field is transformed, multiplied by
%   the Fresnel transfer function exp(-i pi lambda z (fx^2 + fy^2)) and transformed back,
%   then multiplied by exp(i 2 pi |z| / lambda). The grid is periodic: keep the beam well
%   inside it. Odd N is propagated correctly too.
%
%   Example:
%     [x, y] = meshgrid(((0:255) - 128) * 0.01 / 256);
%     F = RWMultIntensity(double(x.^2 + y.^2 < 0.001^2), RWBegin(0.01, 1e-6, 256));
%     F = RWForvard(0.5, F);              % Fresnel diffraction of a round hole
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWFieldFFT, RWFresnel, RWLensForvard, RWBegin.

% Python example
%     import numpy as np
%     import raywright as rw
%     x = (np.arange(256) - 128) * 0.01 / 256
%     hole = (x[None, :]**2 + x[:, None]**2 < 0.001**2).astype(float)
%     F = rw.RWMultIntensity(hole, rw.RWBegin(0.01, 1e-6, 256))
%     F = rw.RWForvard(0.5, F)              # Fresnel diffraction of a round hole
%     rw.show(F)
