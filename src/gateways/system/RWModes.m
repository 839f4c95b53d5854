% RWModes  Eigenmodes of a resonator's round trip, by a block Krylov-Schur eigen-solver.
%
%   V = RWModes(steps, F0, k)
%   [V, g] = RWModes(steps, F0, k)
%   [V, g, trips] = RWModes(steps, F0, k)
%   [...] = RWModes(steps, F0, k, 'tol', tol)
%
%   steps  the round trip, a list of steps as RWSystem takes them (applied once);
%          every step must be linear
%   F0     a field on the grid of the modes; its samples start the solver, with a
%          fixed pseudo-random part of a hundredth of their norm added
%   k      how many modes: those with the largest |g| (a whole number from 1 to
%          N^2 - 2)
%   tol    the relative error of each loss 1 - |g|^2, a real scalar with
%          0 < tol < 1 (default 1e-8), or 1e-13 absolute where that is larger (the
%          round trip's rounding); the fields to a relative residual of sqrt(tol).
%          A larger tol costs fewer round trips
%   V      k x 1 cell array of fields on the grid of F0, each of unit power
%          (sum |F|^2 (size/N)^2 = 1), its largest sample real and positive
%   g      k x 1 complex eigenvalues, by |g| descending: the field V{j} comes back
%          from one round trip as g(j)*V{j}; its loss per round trip is 1 - |g(j)|^2,
%          its phase per round trip arg(g(j))
%   trips  the number of round trips RWModes applied
%
%   The round trip is the linear operator RWSystem(steps, F) on the samples of F,
%   run inside the core. A block Krylov-Schur solver finds its eigenvalues of
%   largest magnitude: several modes at once, where iterating the round trip (Fox
%   and Li) gives the lowest one alone, and in far fewer round trips. Its block
%   starts from F0 and, for k > 1, a field of fixed pseudo-random content, so that
%   both members of a degenerate pair (the LG01 pair of round mirrors, TEM10 and
%   TEM01 of square ones) are found whatever the start; once the wanted modes have
%   converged, a fresh pseudo-random field joins the block to show any mode of the
%   same size that was missed. The same call gives the same bits on any number of
%   threads and in Octave and Python.
%
%   Degenerate modes (equal g to the solver's accuracy) come as an orthonormal basis
%   of their eigenspace: the one whose members diagonalise the weight
%   x^2 - y^2 + (x^4 - 6 x^2 y^2 + y^4)/2 (x, y in half grid widths) on it, the
%   largest weight first, so a pair of round or square mirrors comes out along the
%   grid's axes (TEM10 before TEM01, the cos member of an LG pair before the sin
%   member). When k cuts such a cluster, its first members are returned.
%
%   Memory: the solver holds max(2 k + 1, 30) + 6 fields' samples (16 bytes a
%   sample: 2.4 GB for k <= 14 at N = 2048) besides the round trip's two; where
%   they do not fit, RWModes says "Not enough memory.". Where its restarts stall
%   (a crowded spectrum), the basis grows once to twice as many vectors, if they
%   fit (4.4 GB at N = 2048).
%
%   How a loss is known to tol: where the round trip turns back on itself (the
%   steps in reverse order are the steps from some point round to it, as in a
%   linear resonator's round trip from a mirror or from between the mirrors, with
%   every step a factor per sample or RWForvard, RWFresnel, RWForward or
%   RWAngularSpectrum, on a plane grid that does not change), the steps before that
%   point carry each mode to its left partner (reciprocity), and g converges by its
%   two-sided value, whose error is the residual squared times a factor the solver
%   measures, over the distance to the next value: about half the round trips the
%   residual alone needs. Elsewhere (a ring of unequal arms, RWFieldFFT in the trip)
%   the residual itself bounds the error, and the losses come out about a hundred
%   times more accurate than tol asks.
%
%   Modes that lose almost nothing do not stand out by |g|: the low modes of a stable
%   resonator of a large Fresnel number (a few hundredths of a percent and less per
%   round trip, and many of them) crowd the unit circle, where the solver needs a basis
%   as large as their number, and so do three or more modes of nearly equal loss.
%   RWModes then says that it did not converge within 3000 round trips, or, where a
%   dozen fields in a row come back with their power to 1e-10, that the round trip
%   loses almost no light; smaller apertures make such modes distinct.
%
%   On grids with N >= 2 size^2 / (lambda L) for a propagation over L, RWForvard's
%   periodic transfer function carries a tilted copy of a low mode once round the grid
%   per pass, back into the mirror: such copies lose less than the resonator's own
%   modes, so they come first, and they crowd (the README's plane-concave resonator,
%   8 mm wide, L = 0.5 m, on 256 samples and more). RWAngularSpectrum's band limit
%   drops those angles: with it in the round trip the same resonator gives its own
%   modes on any N.
%
%   Refusals, each with its reason: a step that is not linear (RWGain, RWNormal,
%   RWSubPhase, RWSubIntensity, RWRandomIntensity, RWGaussHermite), a round trip that
%   does not return to the grid of F0 (the step named), a round trip that loses no
%   light (every |g| = 1: give the mirrors their edges), one that blocks all light,
%   samples that are not finite, and no convergence within 3000 round trips.
%
%   Example: the lowest modes of a confocal resonator with square mirrors
%     n = 128; lambda = 1e-6; L = 1; a = 8e-4; dx = sqrt(lambda * L / n);
%     trip = {{'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}, {'RWLens', L / 2, 0, 0}, ...
%             {'RWForvard', L}};
%     [V, g] = RWModes(trip, RWBegin(n * dx, lambda, n), 4);
%     loss = 1 - abs(g) .^ 2
%     RWShow(V{2})
%     [~, g1, trips] = RWModes(trip, RWBegin(n * dx, lambda, n), 1, 'tol', 1e-6)
%
%   See also RWSystem, RWForvard, RWLens, RWRectAperture.

% Python example
%     import raywright as rw
%     n, lam, L, a = 128, 1e-6, 1.0, 8e-4
%     dx = (lam * L / n) ** 0.5
%     trip = [(rw.RWRectAperture, 2 * a, 2 * a, 0, 0, 0), (rw.RWLens, L / 2, 0, 0),
%             (rw.RWForvard, L)]
%     V, g = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 4)
%     loss = 1 - abs(g) ** 2
%     rw.show(V[1])
%     _, g1, trips = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 1, full_output=True, tol=1e-6)
