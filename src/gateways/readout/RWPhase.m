% RWPhase  Phase of a field in radians.
%
%   Phase = RWPhase(Fin)
%
%   Fin     the input field
%
%   Phase is an N x N real matrix laid out like the samples: atan2(imag, real),
%   from -pi to pi (pi on the negative real axis), for every sample whose real
%   part is not 0. A sample on the imaginary axis (real part exactly 0) gives the
%   decimal 1.570796327 when its imaginary part is >= 0 (a zero sample included)
%   and 4.712388981 (3*pi/2, not -pi/2) when it is negative. So the values lie in
%   -pi..pi, except 4.712388981 for the samples on the negative imaginary axis.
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

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWLens(1, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     plt.imshow(rw.RWPhase(F), origin="lower")
