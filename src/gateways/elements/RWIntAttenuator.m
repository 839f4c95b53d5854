% RWIntAttenuator  Scales the intensity of a field by a factor.
%
%   Fout = RWIntAttenuator(R, Fin)
%
%   R     intensity factor (dimensionless); every sample is multiplied by
%         sqrt(R), so R = 0.25 halves the amplitude. A negative R gives NaN
%         samples.
%   Fin   the input field
%
%   Example:
%     F = RWIntAttenuator(0.5, RWBegin(0.01, 1e-6, 256));
%     max(max(RWIntensity(0, F)))   % 0.5
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWGaussAperture, RWGain.

% Python example
%     import raywright as rw
%     F = rw.RWIntAttenuator(0.5, rw.RWBegin(0.01, 1e-6, 256))
%     rw.RWIntensity(0, F).max()   # 0.5
