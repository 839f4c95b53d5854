% RWIntensity  Intensity of a field.
%
%   Intens = RWIntensity(flag, Fin)
%
%   flag    0: |F|^2 as it is; 1: scaled so the maximum is 1; 2: scaled so the
%           maximum is 255 (for a grey-scale picture). Truncated toward zero.
%   Fin     the input field
%
%   Intens is an N x N real matrix laid out like the samples: x along columns,
%   y along rows. Scaling a field without power fails with
%   "Cannot normalize: Zero beam power.".
%
%   Example:
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWPhase, RWBegin.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     plt.imshow(rw.RWIntensity(1, F), origin="lower")
