% RWBegin  Create a uniform plane wave of amplitude 1 on a square grid.
%
%   F = RWBegin(size, lambda, N)
%
%   size    side length of the square grid (any length unit, used by all distances)
%   lambda  wavelength, in the same unit
%   N       samples per side: a whole number, even and at least 8 (truncated
%           toward zero)
%
%   F is an N x (N+1) complex matrix: columns 1..N hold the samples, column N+1
%   the grid parameters (size, lambda, N, curvature, fft count). Sample (r, c)
%   (MATLAB indices) sits at x = (c-1-N/2)*size/N, y = (r-1-N/2)*size/N, so the
%   grid centre is element (N/2+1, N/2+1).
%
%   Octave stores a complex matrix whose imaginary part is all zero as a real
%   one; every Raywright command accepts such a real N x (N+1) matrix as a field.
%
%   Example:
%     F = RWBegin(0.01, 1e-6, 256);   % 10 mm grid, 1 um light, 256 x 256 samples
%     imagesc(RWIntensity(1, F)); axis image
%
%   See also RWIntensity, RWPhase.

% Python example
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 256)   # 10 mm grid, 1 um light, 256 x 256 samples
%     F.shape                           # (256, 257): the samples and the parameter column
