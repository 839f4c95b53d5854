% RWFieldFFT  Fourier transform of a field, forward or inverse.
%
%   Fout = RWFieldFFT(Dir, Fin)
%
%   Dir     1 for the forward transform, -1 for the inverse; any other value is refused
%   Fin     the input field
%
%   The transform of N x N samples is scaled by 1/N, so it keeps the power. A forward
%   transform of a field in the spatial domain puts zero frequency at row and column
%   floor(N/2) + 1; the inverse transform restores the field. The net number of forward
%   transforms is kept in the field's fft_count (slot 5 of the last column); size,
%   wavelength and curvature are unchanged, so the grid spacing is not converted into a
%   frequency spacing.
%
%   Example:
%     F = RWBegin(0.01, 1e-6, 128);
%     S = RWFieldFFT(1, F);       % spectrum: 128 at the centre
%     G = RWFieldFFT(-1, S);      % back to F
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWForvard, RWBegin.

% Python example
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 128)
%     S = rw.RWFieldFFT(1, F)       # spectrum: 128 at the centre
%     G = rw.RWFieldFFT(-1, S)      # back to F
