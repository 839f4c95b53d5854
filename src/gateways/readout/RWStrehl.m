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
%   Example (defocus 0.5*(2*rho^2 - 1) over a hole: 0.5/sqrt(3) radians rms):
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     SR = RWStrehl(RWZernike(2, 0, 0.002, 0.5, F))   % 0.919
%
%   On a continuous disc the value is (sin(0.5)/0.5)^2 = 0.9194; Marechal's
%   exp(-rms^2) = exp(-0.5^2/3) = 0.920 is close.
%
%   See also RWNormal, RWZernike.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     SR = rw.RWStrehl(rw.RWZernike(2, 0, 0.002, 0.5, F))   # 0.919
