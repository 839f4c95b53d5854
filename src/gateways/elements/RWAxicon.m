% RWAxicon  Passes a field through an axicon (a conical lens).
%
%   Fout = RWAxicon(phi, n1, x_shift, y_shift, Fin)
%
%   phi      top angle of the cone, radians (pi is a flat plate)
%   n1       refractive index of the axicon material
%   x_shift  x position of the axis (along the columns), same length unit as the
%            grid size
%   y_shift  y position of the axis (along the rows), same unit
%   Fin      the input field, in normal coordinates (curvature 0)
%
%   Every sample is multiplied by exp(-i*k*theta*r), r the distance from the
%   axis, k = 6.2831852/lambda and theta = asin(n1*cos(phi/2) + phi/2 -
%   1.5707963) the deflection angle. When the argument of asin lies outside
%   [-1, 1] every sample is NaN. A field in spherical coordinates is refused
%   with "No spherical coordinates allowed. Use RWConvert first".
%
%   Example:
%     F = RWAxicon(3.1, 1.5, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWLens, RWTilt.

% Python example
%     import raywright as rw
%     F = rw.RWAxicon(3.1, 1.5, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F, "phase")
