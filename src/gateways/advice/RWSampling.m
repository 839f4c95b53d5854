% RWSampling  Tells whether the grid suits propagating a field over a distance.
%
%   S = RWSampling(z, Fin)
%   S = RWSampling(z, Fin, 'field')       judge the whole complex field
%   S = RWSampling(z, Fin, 'periodic')    Fin is one period of a periodic object
%   S = RWSampling(z, Fin, 'tol', t)      tolerance t on the relative error (0.03)
%   RWSampling(z, Fin, ...)               prints a short report instead
%
%   z     propagation distance, same unit as the grid size and the wavelength
%   Fin   the field to propagate (never changed)
%   The options may come in any order and together.
%
%   For RWForvard(z, Fin), RWFresnel(z, Fin) and RWForward(z, size, N, Fin) onto the
%   same grid, S tells whether the result can be trusted, why, and what to do if not,
%   judged from the field itself. Two judgements, both reported:
%
%   - the intensity where the light is (the default verdict): the relative L2 error
%     of the output intensity over the brightest samples that hold 99% of the output
%     power, and the share of the power that wraps around (RWForvard) or leaves the
%     grid and is lost (RWFresnel, RWForward). Ok when both are at most t. This is
%     what a picture of the result, a spot size or an encircled energy depends on.
%   - the whole complex field ('field'): the relative L2 error of the field over the
%     whole grid, phase included, every faint sample counting as much as a bright one.
%     A focal spot can be right while light diffracted far out wraps around and spoils
%     the field at the edges: ok on the intensity, not ok on the field.
%
%   With 'periodic' the light that leaves one side of the grid and comes back in from
%   the other is the physics of the periodic object, not an error, for RWForvard;
%   RWFresnel and RWForward treat the field as one finite piece and are not ok.
%
%   spacing, critical_distance   size/N, and N*spacing^2/lambda: below the critical
%                      distance the transfer function is sampled well, above it the
%                      impulse response is
%   judged, tolerance, periodic  the options in use ('intensity' or 'field')
%   forvard_ok, fresnel_ok, forward_ok   logical: the verdict of the judgement in use
%   forvard_reason, fresnel_reason, forward_reason   one line each, for that judgement
%   forvard_intensity_error, ...  the predicted intensity error (NaN: not judged)
%   forvard_intensity_ok, ...     the intensity verdict
%   forvard_error, fresnel_error, forward_error   the predicted relative L2 error of
%                      the field over the grid, relative to the light that stays on it
%                      (NaN where a command does not apply)
%   forvard_field_ok, ...         the field verdict
%   leaves_grid        more than 0.01% of the power is predicted beyond the edge
%   lost_fraction      the power predicted beyond the grid's edge after z
%   wrapped_fraction   the part of it RWForvard brings back in (0 with 'periodic')
%   extent             half-width of the centred square holding 99.9% of the power
%   predicted_extent   the same after z (an upper bound: extent plus spread)
%   bandwidth          largest spatial frequency among 99.9% of the power
%   focus_distance     distance to the focus of a converging beam, fitted to the
%                      field's phase (negative: diverging, Inf: flat)
%   suggestion         what to do, in words: the propagator to use, or a call to make
%                      with the memory it needs
%   suggested_call     that call: for example G = RWForvard(3.13, RWPad(256, F)) to give
%                      the light room, F = RWBegin(size, lambda, N) with the same
%                      elements for a finer grid, or the propagator that is ok
%   suggested_error    the error predicted after following it
%   suggested_memory_mib  the memory its fields take at the peak, in MiB (input,
%                      output, work planes and the host's copy of the output)
%   suggested_size, suggested_n   the grid of the suggested call
%   note               what the report describes for a field in spherical coordinates
%
%   Suggestions never need more than half of this machine's memory: when the grid
%   that would do does not fit, the report gives the largest that fits and the error
%   it still leaves, and another route (RWForward onto a window that holds the light,
%   or spherical coordinates for a beam converging to a focus: RWLensForvard(f, z, F)
%   instead of RWLens, then RWConvert; for the focal plane itself, RWFocalPlane(f,
%   window, n, F) on the field before the lens).
%
%   How it is predicted. RWSampling propagates the samples on a grid twice as wide
%   with zeros around them: where that light arrives on the field's grid is taken as
%   the truth, and the light beyond the field's edge is what RWForvard wraps around
%   (its periodic result is the wide one folded onto one period) and what RWFresnel
%   and RWForward lose; their own results come from their exact cell-integrated
%   kernels, spacing size/(N-1) included. Light that travels farther than the wide
%   grid follows rays (a component of spatial frequency f moves sideways by
%   lambda*z*f, a converging beam's rays also shrink towards its focus). Detail finer
%   than the grid holds is extrapolated from the decay of the spectrum across the outer
%   part of the band. The field judgement is a model of the same effects: unresolved
%   detail and light that wraps around for RWForvard; for RWFresnel and RWForward the
%   stretch of their spacing size/(N-1) (a distance about 2z/N shorter), the damping
%   and images of their cells, and for RWFresnel its kernel's reach of N/2 cells. What
%   the samples cannot show is not judged: a hard edge placed to a cell describes an
%   object up to half a cell wider or narrower than intended.
%
%   A field in the Fourier domain (fft_count not 0) is not judged; for a field in
%   spherical coordinates the three commands are not ok (they ignore the curvature).
%   RWSampling costs about as much as four to seven RWForvard calls on the same grid.
%
%   Example (the README's tour: the focal spot is right, the far field is not):
%     F = RWBegin(0.01, 1e-6, 512);
%     F = RWLens(1, 0, 0, RWCircAperture(0.001, 0, 0, F));
%     RWSampling(1, F)                % RWForvard ok: the intensity changes by ~1%
%     S = RWSampling(1, F, 'field');  % S.forvard_ok false: the diffracted light wraps
%     G = RWGaussAperture(0.000625, 0, 0, 1, RWBegin(0.01, 1e-6, 64));
%     S = RWSampling(12, G);          % the beam spreads past the edge:
%     S.suggested_call                % G = RWForvard(12, RWPad(256, F))
%
%   See also RWForvard, RWFresnel, RWForward, RWPad, RWGrid, RWLensForvard.

% Python example
%     import raywright as rw
%     F = rw.RWLens(1, 0, 0, rw.RWCircAperture(0.001, 0, 0, rw.RWBegin(0.01, 1e-6, 512)))
%     rw.RWSampling(1, F)["forvard_ok"]              # True: the focal intensity is right
%     rw.RWSampling(1, F, "field")["forvard_ok"]     # False: the diffracted light wraps
%     G = rw.RWGaussAperture(0.000625, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 64))
%     print(rw.RWSampling(12, G)["suggested_call"])   # G = RWForvard(12, RWPad(256, F))
