% RWGaussScreen  Dims a field near a centre with a Gaussian screen.
%
%   Fout = RWGaussScreen(w, x_shift, y_shift, T, Fin)
%
%   w        1/e intensity radius of the screen, same length unit as the grid size
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   T        intensity transmission at the centre (dimensionless)
%   Fin      the input field
%
%   Every sample is multiplied by sqrt(1 - (1 - T)*exp(-r^2/w^2)), r the distance
%   from the centre: the intensity transmission is T at the centre and tends to 1
%   far from it. The phase is kept. w = 0 is the limit of a vanishing width: a
%   sample exactly at the centre is multiplied by sqrt(T), every other sample is
%   unchanged. A negative T gives NaN samples near the centre.
%
%   Example:
%     F = RWGaussScreen(0.002, 0, 0, 0, RWBegin(0.01, 1e-6, 256));
%     plot(RWIntensity(0, F)(129, :))
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWGaussAperture, RWSuperGaussScreen, RWCircScreen.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWGaussScreen(0.002, 0, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     plt.plot(rw.RWIntensity(0, F)[128, :])
