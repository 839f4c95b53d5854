% RWSteps  Propagates a field through a medium by finite differences.
%
%   Fout = RWSteps(dz, Nsteps, n, Fin)
%
%   dz      step length, same length unit as the grid size and the wavelength
%   Nsteps  number of steps (truncated toward zero; 0 to 2147483647); the field
%           leaves after Nsteps*dz
%   n       N x N array of the (complex) refractive index, one value per sample
%           (row along y, column along x); any numeric class, converted to double
%   Fin     the input field, in normal coordinates (curvature 0)
%
%   Each step is one alternating-direction implicit (Crank-Nicolson) step of the
%   paraxial wave equation du/dz = i/(2k) (d2u/dx2 + d2u/dy2) + i k (n_re - 1) u,
%   k = 6.283185308/lambda, on the spacing size/(N-1): a half step implicit along
%   x, then one implicit along y. The real part of n enters as phase factors over
%   the full distance (dz/4, dz/2 between half steps and between steps, dz/4 at the
%   end). Diffraction uses the vacuum wavenumber, so the scheme suits indices near 1.
%   Rows 0, N-2, N-1 and columns 0, N-2, N-1 come out zero (all but the last
%   sample), and an absorbing layer near the edges takes out power that reaches
%   them; its strength falls as 1/Nsteps, so a beam crossing it quickly in a long
%   run is partly reflected.
%
%   Sign of the imaginary part: it acts per step and does not depend on the
%   wavelength. A NEGATIVE imaginary part ABSORBS: the intensity falls about as
%   exp(n_im*z) (n_im in inverse length units); a positive one amplifies.
%   A field in spherical coordinates is refused with "Spherical coordinates not
%   allowed. Use RWConvert first.".
%
%   Example (a Gaussian beam in an absorbing parabolic GRIN medium):
%     N = 128; size = 2e-3; F = RWGaussAperture(2e-4, 0, 0, 1, RWBegin(size, 1e-6, N));
%     [x, y] = meshgrid(((0:N-1) - N/2) * size / (N - 1));
%     n = 1 + 1e-4 - 200 * (x.^2 + y.^2) - 0.5i;   % loses about 1/e of intensity per 2 m
%     F = RWSteps(0.01, 20, n, F);
%     imagesc(RWIntensity(0, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWForvard, RWFresnel, RWConvert.

% Python example
%     import numpy as np
%     import raywright as rw
%     N, size = 128, 2e-3
%     F = rw.RWGaussAperture(2e-4, 0, 0, 1, rw.RWBegin(size, 1e-6, N))
%     x = (np.arange(N) - N // 2) * size / (N - 1)
%     n = 1 + 1e-4 - 200 * (x[None, :]**2 + x[:, None]**2) - 0.5j   # loses about 1/e of intensity per 2 m
%     F = rw.RWSteps(0.01, 20, n, F)
%     rw.show(F)
