% RWCircScreen  Blocks a field with a circular screen (an opaque disc).
%
%   Fout = RWCircScreen(R, x_shift, y_shift, Fin)
%
%   R        radius of the screen, same length unit as the grid size (a negative
%            R acts as |R|)
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   Fin      the input field
%
%   A sample becomes exactly 0 when its distance from the centre is at most R
%   (the rim is blocked) and passes unchanged otherwise, so the screen is the
%   exact complement of RWCircAperture with the same R and centre. The field's
%   curvature and fft_count are carried unchanged.
%
%   Example:
%     F = RWCircScreen(0.001, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWCircAperture, RWRectScreen, RWGaussScreen, RWSuperGaussScreen.

% Python example
%     import raywright as rw
%     F = rw.RWCircScreen(0.001, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F)
