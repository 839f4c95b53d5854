% RWSubPhase  Replace the phase of every sample by a phase profile.
%
%   Fout = RWSubPhase(Phase, Fin)
%
%   Phase   N x N array of phases in radians, laid out like the samples: element
%           (r, c) acts on the sample in row r, column c (x along columns, y along
%           rows). Values of any size are used as they are.
%   Fin     the input field
%
%   Each sample F becomes |F| (cos P + i sin P), P the profile element at its place.
%
%   The profile may be of any numeric or logical class, full or sparse (a picture
%   from imread works as it is); it is read as double and an imaginary part is
%   ignored. A profile that is not N x N fails with "Input phase array must be
%   square and must have equal dimensions as the input field.".
%
%   Example:
%     F = RWBegin(0.01, 1e-6, 256);
%     x = ((0:255) - 128) * 0.01 / 256;
%     F = RWSubPhase(repmat(2 * pi * x / 0.002, 256, 1), F);   % one wave per 2 mm along x
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWMultPhase, RWSubIntensity, RWMultIntensity, RWPhase.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 256)
%     x = (np.arange(256) - 128) * 0.01 / 256
%     F = rw.RWSubPhase(np.tile(2 * np.pi * x / 0.002, (256, 1)), F)   # one wave per 2 mm along x
