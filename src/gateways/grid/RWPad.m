% RWPad  The same field on more or fewer samples of the same spacing.
%
%   Fout = RWPad(N2, Fin)
%
%   N2     samples per side of the new grid: a whole number, even and at least 8
%          (truncated toward zero)
%   Fin    the input field
%
%   Fout   an N2 x (N2 + 1) field of grid size size*N2/N, so the spacing size/N is
%          kept. The input's centre sample (row and column N/2 + 1) lands on the
%          output's centre sample (row and column N2/2 + 1); when N2 > N zeros
%          surround the input, when N2 < N the central N2 x N2 samples are kept.
%          Samples are copied exactly; lambda, curvature and fft_count are kept.
%
%   RWForvard treats its grid as periodic: light that reaches the edge comes back
%   in from the opposite side. Padding first gives the light room to spread:
%   RWForvard(z, RWPad(2*N, F)) equals the same propagation on a grid made twice as
%   large from the start (the same samples, surrounded by zeros). RWPad(N, G) crops
%   the result back to the original grid.
%
%   An odd or too small N2 fails with "N2 must be an even whole number of at least 8.".
%
%   Example (a long propagation without the light wrapping around):
%     F = RWCircAperture(0.001, 0, 0, RWBegin(0.01, 1e-6, 256));
%     G = RWPad(256, RWForvard(20, RWPad(1024, F)));   % padded, propagated, cropped
%     imagesc(RWIntensity(1, G)); axis image
%
%   See also RWGrid, RWForvard, RWInterpol, RWSampling.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.001, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     G = rw.RWPad(256, rw.RWForvard(20, rw.RWPad(1024, F)))   # padded, propagated, cropped
%     rw.show(G)
