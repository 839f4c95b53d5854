% RWSampling  Tells whether the grid suits propagating a field over a distance.
%
%   S = RWSampling(z, Fin)
%   RWSampling(z, Fin)          prints a short report instead
%
%   z     propagation distance, same unit as the grid size and the wavelength
%   Fin   the field to propagate (never changed)
%
%   For RWForvard(z, Fin), RWFresnel(z, Fin) and RWForward(z, size, N, Fin) onto the
%   same grid, S tells whether the result is trustworthy and why, judged from the
%   field's own extent and spectrum, not from the grid alone:
%
%   spacing            size/N
%   critical_distance  N*spacing^2/lambda: below it the chirp of the Fresnel transfer
%                      function is sampled, above it the impulse response is
%   forvard_ok, fresnel_ok, forward_ok          logical: predicted error <= 3%
%   forvard_reason, fresnel_reason, forward_reason   one line each
%   forvard_error, fresnel_error, forward_error the predicted relative L2 error of
%                      the field over the grid, relative to the light that stays on
%                      it (NaN where a command does not apply)
%   leaves_grid        light is predicted to reach the grid's edge after z (more
%                      than 0.01% of the power): RWForvard wraps it around to the
%                      opposite side, RWFresnel and RWForward lose it
%   lost_fraction      the power predicted beyond the edge
%   extent             half-width of the centred square holding 99.9% of the power
%   predicted_extent   the same after z (an upper bound: extent plus spread)
%   bandwidth          largest spatial frequency among 99.9% of the power
%   focus_distance     distance to the focus of a converging beam, fitted to the
%                      field's phase (negative: diverging, Inf: flat)
%   suggestion         the propagator to use, or what to change: N, size, or for a
%                      focusing beam spherical coordinates (RWLensForvard, RWLensFresnel)
%   suggested_size, suggested_n   a grid on which RWForvard is expected to work (the
%                      field's own when no change is suggested)
%   note               what the report describes for a field in spherical coordinates
%
%   How the error is predicted. A component of spatial frequency f moves sideways by
%   lambda*z*f (a converging beam's rays also shrink towards its focus), so the
%   field's power in space and in frequency tells where its light arrives. Power the
%   samples cannot hold (beyond the band edge) is extrapolated from the decay of the
%   spectrum across the outer part of the band. Then:
%   - RWForvard is exact for band-limited light inside its periodic grid, at any z
%     (also far beyond the critical distance for a narrow-band beam); its errors are
%     unresolved detail and light that wraps around.
%   - RWFresnel and RWForward take the spacing as size/(N-1) while the elements use
%     size/N: the field is stretched by N/(N-1), which acts as a distance shorter by
%     about 2z/N (Fresnel numbers change by about 2/N). Each sample acts as a flat
%     cell: the cell integration damps high spatial frequencies (RWFresnel's read-out
%     averages four neighbours and damps them to zero at the band edge), and below
%     about the critical distance the cells' edges diffract into a ripple.
%   - RWFresnel's kernel reaches only N/2 cells: light that travels farther is lost,
%     and the cut kernel adds spurious light near the grid's edges, of relative size
%     about sqrt(2*lambda*z)/(pi*size) whatever the field.
%   - RWForward applies no constant phase exp(ikz); its error is judged with that
%     phase put back.
%   A field in the Fourier domain (fft_count not 0) is not judged; for a field in
%   spherical coordinates the three commands are not ok (they ignore the curvature)
%   and extent and leaves_grid describe the field as RWConvert returns it.
%
%   Example:
%     F = RWGaussAperture(0.00125, 0, 0, 1, RWBegin(0.01, 1e-6, 64));
%     S = RWSampling(4, F);           % 2.6 critical distances, a narrow-band beam
%     S.forvard_ok                    % true: the beam stays inside the grid
%     RWSampling(40, F)               % prints why it no longer does
%
%   See also RWForvard, RWFresnel, RWForward, RWLensForvard, RWLensFresnel.

% Python example
%     import raywright as rw
%     F = rw.RWGaussAperture(0.00125, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 64))
%     S = rw.RWSampling(4, F)           # 2.6 critical distances, a narrow-band beam
%     S["forvard_ok"]                   # True: the beam stays inside the grid
%     print(rw.RWSampling(40, F)["forvard_reason"])   # why it no longer does
