% RWEncircledEnergy  Fraction of the power within circles about a point.
%
%   [E, r] = RWEncircledEnergy(Fin)
%   [E, r] = RWEncircledEnergy(Fin, r)
%   [E, r] = RWEncircledEnergy(Fin, r, x0, y0)
%
%   Fin      the field (never changed), in the spatial domain
%   r        radii, same length unit as the grid size: any real array of values >= 0
%            (Inf encloses everything); omitted or [] for the default 0, size/N,
%            2*size/N, ..., size/2 (a 1 x (N/2 + 1) row)
%   x0, y0   centre of the circles (default 0, 0: the grid's centre sample, row and
%            column N/2 + 1); y0 may be left out (0)
%
%   E        for each radius, the power within the circle divided by the power of
%            the whole grid; the same shape as r
%   r        the radii used
%
%   Each sample stands for a square cell of side size/N about it, of uniform
%   intensity; a cell counts with the exact area of its intersection with the disc,
%   so E grows smoothly with r instead of in steps at the samples. The uniform cells
%   are the one approximation: for a focus sampled with q samples per lambda*f/D the
%   error against the Airy law is about 0.2/q^2 (2e-3 at q = 10, 8e-4 at q = 16),
%   largest on the flank of the central peak. A field in spherical coordinates is
%   measured as RWConvert returns it.
%
%   Errors: a negative or NaN radius, a centre that is not finite, a field in the
%   spectral domain (fft_count not 0), a field whose samples are all 0 ("Zero beam
%   power").
%
%   Example:
%     F = RWCircAperture(0.0025, 0, 0, RWBegin(0.02, 1e-6, 512));
%     F = RWForvard(1, RWLens(1, 0, 0, F));       % focus of a 5 mm pupil, f = 1 m
%     r = linspace(0, 2e-3, 201);
%     E = RWEncircledEnergy(F, r);
%     v = pi * 0.005 * r / (1e-6 * 1);
%     plot(r, E, r, 1 - besselj(0, v).^2 - besselj(1, v).^2, '--')   % the Airy law
%
%   Threads: many radii are computed on up to RAYWRIGHT_THREADS threads (default: all
%   of the machine's cores; 1 starts none); the result is the same for any number of
%   threads.
%
%   See also RWSpot, RWMTF, RWCircAperture, RWIntensity.

% Python example
%     import numpy as np
%     import raywright as rw
%     from scipy.special import j0, j1
%     F = rw.RWCircAperture(0.0025, 0, 0, rw.RWBegin(0.02, 1e-6, 512))
%     F = rw.RWForvard(1, rw.RWLens(1, 0, 0, F))     # focus of a 5 mm pupil, f = 1 m
%     r = np.linspace(0, 2e-3, 201)
%     E, r = rw.RWEncircledEnergy(F, r)
%     v = np.pi * 0.005 * r / 1e-6
%     airy = 1 - j0(v) ** 2 - j1(v) ** 2               # the Airy law, within about 1e-2 here
