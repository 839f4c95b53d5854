% RWMultPhase  Add a phase profile to the phase of every sample.
%
%   Fout = RWMultPhase(Phase, Fin)
%
%   Phase   N x N array of phases in radians, laid out like the samples: element
%           (r, c) acts on the sample in row r, column c (x along columns, y along
%           rows). Values of any size are used as they are.
%   Fin     the input field
%
%   Each sample F becomes F (cos P + i sin P), P the profile element at its place.
%
%   The profile may be of any numeric or logical class, full or sparse (a picture
%   from imread works as it is); it is read as double and an imaginary part is
%   ignored. A profile that is not N x N fails with "Input phase array must be
%   square and must have equal dimensions as the input field.".
%
%   Example:
%     F = RWCircAperture(0.004, 0, 0, RWBegin(0.01, 1e-6, 256));
%     [x, y] = meshgrid(((0:255) - 128) * 0.01 / 256);
%     F = RWMultPhase(pi * (x.^2 + y.^2) / 0.002^2, F);   % a phase bowl
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWSubPhase, RWSubIntensity, RWMultIntensity, RWPhase.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWCircAperture(0.004, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     x = (np.arange(256) - 128) * 0.01 / 256
%     F = rw.RWMultPhase(np.pi * (x[None, :]**2 + x[:, None]**2) / 0.002**2, F)   # a phase bowl
