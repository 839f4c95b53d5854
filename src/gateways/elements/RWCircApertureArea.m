% RWCircApertureArea  Cuts a field with a circular aperture resolved below the sample spacing.
%
%   Fout = RWCircApertureArea(R, x_shift, y_shift, Fin)
%
%   R        radius of the aperture (its absolute value), same length unit as the grid
%   x_shift  x position of the centre (along the columns), same unit
%   y_shift  y position of the centre (along the rows), same unit
%   Fin      the input field
%
%   Every sample is multiplied by the fraction of its cell (the square of side size/N
%   centred on it) that lies inside the circle, computed exactly: samples whose cells lie
%   wholly inside are kept bit for bit, those wholly outside become 0, and the ring of
%   cells the rim crosses carries the share of each that the aperture opens. So the
%   sampled aperture has the circle's true area and centre whatever N is, where
%   RWCircAperture's samples, kept or dropped whole, make a staircase whose area and
%   shape jump with N. Measured on the far field (RWFieldFFT) against the Airy pattern
%   [2 J1(v)/v]^2 within ten rings, largest error relative to the peak, at equal N:
%       D (samples)    20.6      40.6      80.6      39.5
%       RWCircAperture 8.8e-3    3.0e-3    6.9e-4    1.0e-3
%       this command   1.2e-3    3.0e-4    7.3e-5    2.7e-4
%   (what remains is mostly the cells' own averaging, a factor sinc(fx d) sinc(fy d)).
%
%   A radius or centre that is not finite fails with "R must be finite." or "x_shift and
%   y_shift must be finite.".
%
%   Example (the Airy pattern of a hole 40 samples across):
%     F = RWBegin(0.01, 1e-6, 512);
%     F = RWCircApertureArea(20 * 0.01 / 512, 0, 0, F);
%     imagesc(log10(RWIntensity(1, RWFieldFFT(1, F)) + 1e-6)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWCircAperture, RWCircScreen, RWFieldFFT.

% Python example
%     import raywright as rw
%     F = rw.RWCircApertureArea(20 * 0.01 / 512, 0, 0, rw.RWBegin(0.01, 1e-6, 512))
%     rw.show(rw.RWFieldFFT(1, F), "log", crop=0.2)
