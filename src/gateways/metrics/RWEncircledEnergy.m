% RWEncircledEnergy  Fraction of the power within circles about a point.
%
%   [E, r] = RWEncircledEnergy(Fin)
%   [E, r] = RWEncircledEnergy(Fin, r)
%   [E, r] = RWEncircledEnergy(Fin, r, x0, y0)
%   [r, E] = RWEncircledEnergy(Fin, E, x0, y0, 'radius')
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
%   With 'radius' the second argument holds fractions E (0 to 1, any shape, not
%   empty) and the result is, for each, the radius within which that fraction of
%   the power on the grid lies (where E(r) reaches it, found by bisection to the
%   rounding of r; the only such radius when E grows with r, as it does for a
%   focus). 80% of the light of a focal plane whose window holds the share s of
%   all of it: RWEncircledEnergy(G, 0.8/s, 0, 0, 'radius').
%
%   The samples of a focal field are those of a band-limited function, and E is
%   that function's: for every radius whose circle the grid holds (up to the
%   distance from the centre to the nearest edge of the grid's cells), the energy
%   within it is computed exactly from the spectrum of the intensity (the
%   trigonometric interpolant of the samples; a sum of the transform of the disc,
%   r*J1(2*pi*r*nu)/nu, over the intensity's spectrum), not from the samples as
%   cells. For a focus sampled with 8 samples per lambda*f/D the error against the
%   Airy law is below 1e-8, once E is scaled by the window's share of the light (E
%   is a fraction of the power on the grid). A radius whose circle leaves the grid
%   counts each cell, a square of side size/N of uniform intensity, by the exact
%   area of its intersection with the disc (Inf encloses everything). A field that
%   is not band-limited at its sampling (hard edges, a sampled aperture) gets the
%   interpolant's energy, which may ring about the cells' value. A field in
%   spherical coordinates is measured as RWConvert returns it. The cost is one
%   Bessel function per radius and per distinct frequency |nu| of the grid (about
%   N^2/9 of them): the 513 default radii at N = 1024 take about 0.25 s on 15
%   threads, 81 radii 0.05 s.
%
%   Errors: a negative or NaN radius, a fraction outside [0, 1], a fifth argument
%   other than 'radius', a centre that is not finite, a field in the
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
