% RWMultIntensity  Multiply the intensity of every sample by a profile.
%
%   Fout = RWMultIntensity(Intens, Fin)
%
%   Intens  N x N array of intensity factors, laid out like the samples: element
%           (r, c) acts on the sample in row r, column c (x along columns, y along
%           rows). A negative value gives a NaN sample.
%   Fin     the input field
%
%   Each sample F becomes sqrt(P) F, P the profile element at its place, so the
%   intensity is multiplied by P and the phase is kept.
%
%   The profile may be of any numeric or logical class, full or sparse (a picture
%   from imread works as it is); it is read as double and an imaginary part is
%   ignored. A profile that is not N x N fails with "Input intensity array must be
%   square and must have equal dimensions as the input field.".
%
%   Example:
%     F = RWBegin(0.01, 1e-6, 256);
%     [x, y] = meshgrid(((0:255) - 128) * 0.01 / 256);
%     F = RWMultIntensity(exp(-(x.^2 + y.^2) / 0.002^2), F);   % a Gaussian beam
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWSubIntensity, RWSubPhase, RWMultPhase, RWIntensity.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 256)
%     x = (np.arange(256) - 128) * 0.01 / 256
%     F = rw.RWMultIntensity(np.exp(-(x[None, :]**2 + x[:, None]**2) / 0.002**2), F)   # a Gaussian beam
