% RWGaussAperture  Multiplies a field by a Gaussian amplitude transmission.
%
%   Fout = RWGaussAperture(w, x_shift, y_shift, R, Fin)
%
%   w        1/e intensity radius, same length unit as the grid size
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   R        intensity transmission at the centre (dimensionless)
%   Fin      the input field
%
%   Every sample is multiplied by sqrt(R)*exp(-r^2/(2*w^2)), r the distance from
%   the centre: the intensity falls as R*exp(-r^2/w^2), to R/e at r = w. The phase
%   is kept. w = 0 is the limit of a vanishing width: a sample exactly at the
%   centre is multiplied by sqrt(R), every other sample becomes 0. A negative R
%   gives NaN samples.
%
%   Example:
%     F = RWGaussAperture(0.002, 0, 0, 1, RWBegin(0.01, 1e-6, 256));
%     plot(RWIntensity(0, F)(129, :))
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWGaussScreen, RWSuperGaussAperture, RWCircAperture, RWIntAttenuator.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWGaussAperture(0.002, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 256))
%     plt.plot(rw.RWIntensity(0, F)[128, :])
