% RWSubIntensity  Replace the intensity of every sample by an intensity profile.
%
%   Fout = RWSubIntensity(Intensity, Fin)
%
%   Intensity  N x N array of intensities, laid out like the samples: element
%              (r, c) acts on the sample in row r, column c (x along columns,
%              y along rows). A negative value gives a NaN sample.
%   Fin        the input field
%
%   Each sample F becomes sqrt(P) (cos phi + i sin phi), phi the phase of F as
%   RWPhase gives it and P the profile element at its place. A sample exactly 0 has
%   phase 1.570796327, so it becomes (almost) i sqrt(P).
%
%   The profile may be of any numeric or logical class, full or sparse (a picture
%   from imread works as it is); it is read as double and an imaginary part is
%   ignored. A profile that is not N x N fails with "Input intensity array must be
%   square and must have equal dimensions as the input field.".
%
%   Example:
%     F = RWBegin(0.01, 1e-6, 256);
%     [x, y] = meshgrid(((0:255) - 128) * 0.01 / 256);
%     F = RWSubIntensity(double(x.^2 + y.^2 < 0.002^2), F);   % a bright disc
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWMultIntensity, RWSubPhase, RWMultPhase, RWIntensity.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 256)
%     x = (np.arange(256) - 128) * 0.01 / 256
%     F = rw.RWSubIntensity((x[None, :]**2 + x[:, None]**2 < 0.002**2).astype(float), F)   # a bright disc
