% RWZernikeFit  Fits Zernike terms in Noll's order and normalisation to the phase.
%
%   c = RWZernikeFit(J, R, Fin)
%   c = RWZernikeFit(J, R, Fin, unit)
%
%   J     number of terms, a whole number from 1 to 1000: Noll's j = 1 .. J
%   R     radius of the disc, > 0, same length unit as the grid size
%   Fin   the field (never changed)
%
%   c     a J x 1 column (a 1-d array in Python): c(j) is the rms phase in radians
%         of Noll's term Z_j over the disc, the convention of RWZernikeSeries (its
%         help lists the terms and how they relate to RWZernike's (n, m))
%   unit  optional: 'radians' (the default), 'waves' (c(j) in waves rms, radians
%         over 2*pi) or 'length' (rms wavefront in the grid's length unit, radians
%         times lambda/(2*pi)), as data sheets give them
%
%   The coefficients of the least-squares fit of sum c(j)*Z_j(x/R, y/R) to the
%   field's phase over the samples inside the disc (x^2 + y^2 <= R^2 about the
%   grid's centre, the rim included, as RWZernikeSeries). The phase is RWPhase's,
%   unwrapped as RWPhaseUnwrap unwraps it (square rings outwards from the grid's
%   centre, over the whole grid), with each of its whole turns taken as exactly
%   2*pi. Samples that are exactly 0 have no phase and are left out of the fit.
%   The normal equations of the sampled terms are solved by Cholesky's
%   factorisation, so c is exact, whatever the sampling, when the phase is exactly
%   such a sum: RWZernikeFit(J, R, RWZernikeSeries(c, R, F)), J the number of
%   coefficients, returns c to about 1e-12 for a field of uniform phase whose phase
%   steps between neighbouring samples stay below pi. A phase is known only up to whole turns: the piston c(1)
%   is given in -pi..pi. The time grows as the samples in the disc times J^2: 36
%   terms over 527000 samples (N = 1024) take about 0.1 s, 1000 terms over 33000
%   samples about 1 s.
%
%   In waves: c / (2*pi). With terms of unit rms, the rms of the fitted phase over
%   the disc without piston and tilts is about the root of the sum of the squares of
%   c(4), c(5), ... (exactly so on a continuous disc).
%
%   Errors: "J must be a whole number of terms from 1 to 1000."; "R must be a
%   positive, finite radius."; a disc holding fewer samples with light than J; J
%   terms that the samples in the disc cannot tell apart (sample the disc more
%   finely or fit fewer terms); "the field's samples in the disc must be finite.".
%
%   Example (a lens's defocus in Noll's defocus term):
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     c = RWZernikeFit(4, 0.002, RWLens(10, 0, 0, F));
%     c(4)     % -pi*0.002^2/(1e-6*10)/(2*sqrt(3)) = -0.363: the lens's phase
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWZernikeSeries, RWZernike, RWPhase, RWPhaseUnwrap.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     c = rw.RWZernikeFit(4, 0.002, rw.RWLens(10, 0, 0, F))
%     c[3]     # -pi*0.002**2/(1e-6*10)/(2*sqrt(3)) = -0.363: the lens's phase
