% RWSuperGaussScreen  Dims a field near a centre with a super-Gaussian screen.
%
%   Fout = RWSuperGaussScreen(w, n, x_shift, y_shift, T, Fin)
%
%   w        1/e intensity radius of the screen, same length unit as the grid size
%   n        power of the super-Gaussian (any real value, not rounded); n = 1 is
%            RWGaussScreen
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   T        intensity transmission at the centre (dimensionless)
%   Fin      the input field
%
%   Every sample is multiplied by sqrt(1 - (1 - T)*exp(-(r/w)^(2n))), r the
%   distance from the centre; (r/w)^(2n) is computed as exp(n*log(r^2) -
%   2n*log(w)). A sample exactly at the centre is multiplied by sqrt(T). w = 0
%   returns the field unchanged; a negative w gives NaN samples.
%
%   Example:
%     F = RWSuperGaussScreen(0.002, 4, 0, 0, 0, RWBegin(0.01, 1e-6, 256));
%     plot(RWIntensity(0, F)(129, :))
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWSuperGaussAperture, RWGaussScreen, RWCircScreen.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWSuperGaussScreen(0.002, 4, 0, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     plt.plot(rw.RWIntensity(0, F)[128, :])
