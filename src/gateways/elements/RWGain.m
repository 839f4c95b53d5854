% RWGain  Passes a field through a thin saturable laser gain sheet.
%
%   Fout = RWGain(Isat, gain, L, Fin)
%
%   Isat  saturation intensity, in the field's intensity units |F|^2
%   gain  small-signal gain coefficient, per unit of length (negative: loss)
%   L     length of the gain medium, same length unit (read as given, the first
%         element of an array)
%   Fin   the input field
%
%   Each sample of intensity I = |F|^2 leaves with intensity
%   I * exp(gain*L / (1 + I/Isat)); its phase is kept. Weak samples gain
%   exp(gain*L) in intensity, samples at I = Isat exp(gain*L/2). Isat = 0 leaves
%   the field unchanged (the fully saturated limit); zero samples stay zero.
%
%   Example:
%     F = RWGain(1, log(4), 1, RWBegin(0.01, 1e-6, 256));
%     max(max(RWIntensity(0, F)))   % 2: at I = Isat the intensity doubles
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWIntAttenuator, RWIntensity.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWGain(1, np.log(4), 1, rw.RWBegin(0.01, 1e-6, 256))
%     rw.RWIntensity(0, F).max()   # 2: at I = Isat the intensity doubles
