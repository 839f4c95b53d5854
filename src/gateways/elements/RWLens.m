% RWLens  Passes a field through a thin lens.
%
%   Fout = RWLens(f, x_shift, y_shift, Fin)
%
%   f        focal length, same length unit as the grid size and the wavelength;
%            f > 0 converges, f < 0 diverges
%   x_shift  x position of the lens axis (along the columns), same unit
%   y_shift  y position of the lens axis (along the rows), same unit (read as
%            given, the first element of an array)
%   Fin      the input field, in normal coordinates (curvature 0)
%
%   Every sample is multiplied by exp(i*phi), phi = -k*((x-x_shift)^2 +
%   (y-y_shift)^2)/(2*f), k = 6.2831852/lambda. The intensity is kept. f = 0 is
%   not refused and gives NaN samples. A field in spherical coordinates is
%   refused with "No spherical coordinates allowed. Use RWConvert first".
%
%   Example:
%     F = RWLens(1, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWConvert, RWTilt, RWAxicon, RWForvard.

% Python example
%     import raywright as rw
%     F = rw.RWLens(1, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F, "phase")
