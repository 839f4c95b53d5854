% RWStrehl  Strehl ratio of a field.
%
%   SR = RWStrehl(Fin)
%
%   Fin     the input field
%
%   SR      |sum of F|^2 / (sum of |F|)^2 over the samples: the on-axis far-field
%           intensity of Fin relative to that of a field with the same amplitudes
%           and a flat phase. Between 0 and 1; 1 when all samples share one phase.
%           The grid spacing does not enter.
%
%   A field whose samples are all 0 fails with "Zero beam power".
%
%   Example:
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     SR = RWStrehl(RWZernike(2, 0, 0.002, 0.5, F))   % about exp(-0.5^2)
%
%   See also RWNormal, RWZernike.
