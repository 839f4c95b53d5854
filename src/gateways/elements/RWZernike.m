% RWZernike  Adds one Zernike aberration term to the phase of a field.
%
%   Fout = RWZernike(n, m, R, A, Fin)
%
%   n     radial order, a whole number 0..170 (truncated toward zero)
%   m     azimuthal order, one of n, n-2, ..., -n (truncated toward zero)
%   R     radius at which the phase reaches A, same length unit as the grid size
%   A     phase amplitude in radians
%   Fin   the input field
%
%   Every sample is multiplied by exp(i*A*Z) with Z = Q(rho)*sin(m*theta) for m > 0
%   and Q(rho)*cos(m*theta) for m <= 0, Q the radial Zernike polynomial (Born and
%   Wolf, Principles of Optics, 6th edition, page 767), rho the distance from the
%   grid centre (row N/2, column N/2) in units of R, theta the angle from the x axis
%   (columns) towards y (rows). So (1,1) tilts along y, (1,-1) along x, (2,0) is
%   defocus 2*rho^2-1, (4,0) spherical aberration. The term is not cut off at R.
%   On the y axis theta is 1.570796327 (y >= 0) or 4.712388981 (y < 0).
%   The amplitude is unchanged; R = 0 gives non-finite samples for n > 0.
%
%   Noll's terms, as data sheets give them (RWZernikeSeries and
%   RWZernikeFit take them: rms phase, unit rms over the disc) are these terms
%   scaled: Noll's Z_j = sqrt((n+1)*(2 - delta_m0)) * RWZernike's term (n, m), an
%   even j (cos) being (n, -|m|), an odd j (sin) (n, +|m|). So inside the disc,
%   RWZernike(n, m, R, A, F) = RWZernikeSeries(c, R, F) with c(j) = A /
%   sqrt((n+1)*(2 - delta_m0)) for that j: j = 2, 3 tilts are (1, -1), (1, 1) with
%   factor 2; j = 4 defocus (2, 0), sqrt(3); j = 5, 6 astigmatism (2, 2), (2, -2),
%   sqrt(6); j = 7, 8 coma (3, 1), (3, -1), sqrt(8); j = 11 spherical (4, 0),
%   sqrt(5). For example 0.3 waves rms of astigmatism at 0 degrees is
%   RWZernike(2, -2, R, 2*pi*0.3*sqrt(6), F). The ANSI (OSA) standard's (n, m) is
%   RWZernike's (n, -m) (cos for m > 0), with Noll's normalisation.
%
%   Errors: n < 0: "first argument must be larger than zero"; an m that does not
%   fit n: "argument must be larger than zero"; n > 170 is refused, because the
%   factorials of the polynomial overflow beyond 170!.
%
%   Example:
%     F = RWZernike(4, 0, 0.004, 3, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWZernikeSeries, RWZernikeFit, RWPhase, RWLens, RWTilt, RWGaussHermite.

% Python example
%     import raywright as rw
%     F = rw.RWZernike(4, 0, 0.004, 3, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F, "phase")
