% RWLensForvard  Propagates a field in spherical coordinates by the spectral (FFT) method.
%
%   Fout = RWLensForvard(f, z, Fin)
%
%   f       focal length of the lens that determines the curvature of the coordinate
%           system (f > 0 converging, f < 0 diverging), in the unit of the grid size
%   z       propagation distance, any sign
%   Fin     the input field, in normal or already in spherical coordinates
%
%   The lens phase is never put on the samples: the grid follows the beam instead. With
%   1/f_eff = 1/f + curvature of Fin, the samples are propagated over the scaled distance
%   f_eff z / (f_eff - z), divided by m = (f_eff - z) / f_eff, and Fout gets the grid size
%   size * m and the curvature 1 / (f_eff - z) (the distance left to the focus, inverted).
%   The constant phase of the distance is not applied. Beyond the focus m, the size and
%   the curvature are negative and the image is turned by 180 degrees about the grid
%   centre; exactly at the focus the grid has size 0 and the samples are not finite.
%   (RWLensForvard(f, f, F) gives a grid of size about -1e-11, on which RWSpot measures
%   nothing meaningful.) The focal plane itself is RWFocalPlane's job:
%   RWFocalPlane(f, window, n, F) on the field just before the lens, onto a window of
%   the size you choose. Use RWConvert to return to normal coordinates (RWLens and
%   RWAxicon require it).
%
%   Example:
%     F = RWGaussAperture(0.002, 0, 0, 1, RWBegin(0.01, 1e-6, 256));
%     F = RWLensForvard(1, 0.9, F);       % 10 cm before the focus, on a 1 mm grid
%     F = RWConvert(F);
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWLensFresnel, RWConvert, RWForvard, RWLens.

% Python example
%     import raywright as rw
%     F = rw.RWGaussAperture(0.002, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 256))
%     F = rw.RWLensForvard(1, 0.9, F)       # 10 cm before the focus, on a 1 mm grid
%     F = rw.RWConvert(F)
%     rw.show(F)
