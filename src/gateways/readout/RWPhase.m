% RWPhase  Phase of a field in radians.
%
%   Phase = RWPhase(Fin)
%
%   Fin     the input field
%
%   Phase is an N x N real matrix laid out like the samples, atan2(imag, real)
%   in -pi..pi. A sample on the imaginary axis (real part exactly 0) gives
%   1.570796327 when its imaginary part is >= 0 (a zero sample included) and
%   4.712388981 when it is negative.
%
%   Example:
%     F = RWLens(1, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWIntensity, RWPhaseUnwrap.
