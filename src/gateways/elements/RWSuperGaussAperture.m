% RWSuperGaussAperture  Multiplies a field by a super-Gaussian transmission.
%
%   Fout = RWSuperGaussAperture(w, n, x_shift, y_shift, R, Fin)
%
%   w        1/e intensity radius, same length unit as the grid size
%   n        power of the super-Gaussian (any real value, not rounded); n = 1 is
%            RWGaussAperture, large n approaches a hard circle of radius w
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   R        intensity transmission at the centre (dimensionless)
%   Fin      the input field
%
%   Every sample is multiplied by sqrt(R)*exp(-(r/w)^(2n)/2), r the distance
%   from the centre; (r/w)^(2n) is computed as exp(n*log(r^2) - 2n*log(w)). A
%   sample exactly at the centre is multiplied by sqrt(R). w = 0 acts as w = 1;
%   a negative w or R gives NaN samples.
%
%   Example:
%     F = RWSuperGaussAperture(0.003, 4, 0, 0, 1, RWBegin(0.01, 1e-6, 256));
%     plot(RWIntensity(0, F)(129, :))
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWSuperGaussScreen, RWGaussAperture, RWCircAperture.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWSuperGaussAperture(0.003, 4, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 256))
%     plt.plot(rw.RWIntensity(0, F)[128, :])
