% RWRectScreen  Blocks a field with a rectangular screen, possibly rotated.
%
%   Fout = RWRectScreen(w, h, x_shift, y_shift, Phi, Fin)
%
%   w        full width, along x (the columns) when Phi = 0, same length unit as
%            the grid size
%   h        full height, along y (the rows) when Phi = 0, same unit
%   x_shift  x position of the centre, same unit
%   y_shift  y position of the centre, same unit
%   Phi      rotation angle in degrees: positive Phi turns the width axis from +x
%            towards -y (lower row indices); degrees become radians with pi taken
%            as 3.1415927
%   Fin      the input field
%
%   A sample strictly inside the rectangle becomes exactly 0; every other sample
%   passes unchanged, so a sample on the edge passes both this screen and
%   RWRectAperture of the same shape. A negative w or h passes everything. The
%   field's curvature and fft_count are carried unchanged.
%
%   Example:
%     F = RWRectScreen(0.004, 0.002, 0, 0, 30, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWRectAperture, RWCircScreen.

% Python example
%     import raywright as rw
%     F = rw.RWRectScreen(0.004, 0.002, 0, 0, 30, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F)
