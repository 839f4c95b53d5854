% RWCircAperture  Cuts a field with a circular aperture.
%
%   Fout = RWCircAperture(R, x_shift, y_shift, Fin)
%
%   R        radius of the aperture, same length unit as the grid size (a
%            negative R acts as |R|)
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   Fin      the input field
%
%   A sample passes unchanged (bit for bit) when its distance from the centre is
%   at most R, and becomes exactly 0 otherwise: samples on the rim pass. With zero
%   shifts the centre is the sample at row N/2 + 1, column N/2 + 1 (Octave
%   indices). RWCircScreen of the same R and centre is the exact complement.
%   The field's curvature and fft_count are carried unchanged.
%
%   Example:
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWCircScreen, RWRectAperture, RWGaussAperture, RWSuperGaussAperture.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F)
