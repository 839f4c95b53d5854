% RWTilt  Tilts a field with a thin wedge.
%
%   Fout = RWTilt(tx, ty, Fin)
%
%   tx    tilt angle in x (along the columns), radians
%   ty    tilt angle in y (along the rows), radians
%   Fin   the input field, in normal or spherical coordinates
%
%   Every sample is multiplied by exp(i*phi), phi = -k*(x*tx + y*ty),
%   k = 6.283185308/lambda, with x and y measured from the grid centre (row
%   N/2 + 1, column N/2 + 1 in Octave indices), whose sample stays unchanged.
%   The angles enter the phase directly, not through their sines. tx =
%   lambda/size winds the phase once across the grid.
%
%   Example:
%     F = RWTilt(1e-4, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWLens, RWAxicon, RWZernike.

% Python example
%     import raywright as rw
%     F = rw.RWTilt(1e-4, 0, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F, "phase")
