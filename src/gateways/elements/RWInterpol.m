% RWInterpol  Resample a field onto a new grid, shifting, rotating and magnifying it.
%
%   Fout = RWInterpol(new_size, new_number, x_shift, y_shift, angle, magnification, Fin)
%
%   new_size        side length of the new grid (units of the field's size)
%   new_number      samples per side of the new grid, a whole number >= 5
%   x_shift         shift of the picture along x (towards higher column indices)
%   y_shift         shift of the picture along y (towards higher row indices)
%   angle           rotation in degrees, from +x towards +y
%   magnification   magnification of the picture, nonzero
%   Fin             the input field
%
%   Fout            a new_number x (new_number + 1) field of grid size new_size. Both
%                   grids are spaced size/(N - 1) here, centred on sample N/2 + 1. A
%                   feature at input position q lands at
%                   magnification * Rot(angle) * q + [x_shift; y_shift]; each output
%                   sample is the bilinear interpolation of the four input samples
%                   around its point, divided by magnification so that the power is
%                   kept. Points outside the input grid (its border included) get 0.
%
%   Example (a Gaussian beam moved, turned and widened onto a finer grid):
%     F = RWGaussAperture(0.002, 0, 0, 1, RWBegin(0.01, 1e-6, 128));
%     G = RWInterpol(0.01, 256, 0.001, 0, 30, 1.5, F);
%     imagesc(RWIntensity(1, G)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWBegin, RWForward.

% Python example
%     import raywright as rw
%     F = rw.RWGaussAperture(0.002, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 128))
%     G = rw.RWInterpol(0.01, 256, 0.001, 0, 30, 1.5, F)
%     rw.show(G)
