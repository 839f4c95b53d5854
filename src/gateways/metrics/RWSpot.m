% RWSpot  Beam metrics: power, peak, centroid, 4-sigma diameters and M^2.
%
%   S = RWSpot(Fin)
%   RWSpot(Fin)          prints the metrics instead
%
%   Fin   the field to measure (never changed), in the spatial domain
%
%   S is a struct (a dict in Python) with, in the length unit of the grid size:
%
%   power      sum of |F|^2 times the cell area (size/N)^2: RWNormal's NC, to rounding
%   peak       the largest intensity |F|^2 of a sample
%   centroid   [x, y] (1 x 2): the intensity-weighted mean position, on the grid of
%              the README (x along the columns, y along the rows, 0 at row and column
%              N/2 + 1)
%   d4sigma    [x, y] (1 x 2): the second-moment diameters 4*sigma about the centroid
%              (ISO 11146); 2*w for a Gaussian beam of 1/e^2 intensity radius w, so
%              2*w0 for RWGaussHermite(0, 0, A, w0, F) and 2*sqrt(2)*w for
%              RWGaussAperture's w (a 1/e intensity radius)
%   m2         [x, y] (1 x 2): the beam propagation ratio M^2 = 4*pi*sqrt(<x^2><u^2> -
%              <xu>^2), from the central second moments of the field's Wigner
%              distribution in position x and direction u (spatial frequency in
%              cycles per length unit): 1 for a Gaussian beam, 2m + 1 and 2n + 1 for
%              RWGaussHermite(n, m, ...) (m counts the nodes along x), and unchanged by
%              a thin lens and by propagation
%
%   The direction moments come from the field's discrete Fourier transform along
%   each axis (the derivative dF/dx is the inverse transform of i*2*pi*u times it):
%   exact for a beam whose spectrum and extent fit inside the grid, as they must for
%   the field to be sampled at all. A hard-edged beam has no finite M^2 (its spectrum
%   falls off too slowly); its value then grows with the sampling.
%
%   A field in spherical coordinates is measured as RWConvert returns it (its
%   curvature applied, with no copy made). A field in the spectral domain
%   (fft_count not 0) is refused, and so is a field whose samples are all 0 ("Zero
%   beam power").
%
%   Example:
%     F = RWGaussHermite(0, 1, 1, 0.001, RWBegin(0.01, 1e-6, 256));
%     S = RWSpot(F);
%     S.d4sigma          % about [3.46e-3 2e-3]: 2*w0*sqrt(2m + 1) along x, 2*w0 along y
%     S.m2               % [3 1]: TEM01 has one node across x
%     RWSpot(RWForvard(2, RWLens(1, 0, 0, F)))   % M^2 still [3 1]
%
%   Threads: large fields are measured on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWEncircledEnergy, RWMTF, RWNormal, RWGaussHermite, RWConvert.

% Python example
%     import raywright as rw
%     F = rw.RWGaussHermite(0, 1, 1, 0.001, rw.RWBegin(0.01, 1e-6, 256))
%     S = rw.RWSpot(F)
%     S["d4sigma"]       # about [3.46e-3, 2e-3]: 2*w0*sqrt(2m + 1) along x, 2*w0 along y
%     S["m2"]            # [3, 1]: TEM01 has one node across x
%     rw.RWSpot(rw.RWForvard(2, rw.RWLens(1, 0, 0, F)))["m2"]   # still [3, 1]
