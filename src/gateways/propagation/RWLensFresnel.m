% RWLensFresnel  Propagates a field in spherical coordinates by the convolution method.
%
%   Fout = RWLensFresnel(f, z, Fin)
%
%   f       focal length of the lens that determines the curvature of the coordinate
%           system (f > 0 converging, f < 0 diverging), in the unit of the grid size
%   z       propagation distance, larger than zero
%   Fin     the input field, in normal or already in spherical coordinates
%
%   As RWLensForvard, but the samples are propagated over the scaled distance
%   f_eff z / (f_eff - z) with RWFresnel's convolution step (constant phase included),
%   then divided by m = (f_eff - z) / f_eff; Fout gets the grid size size * m and the
%   curvature 1 / (f_eff - z). The focus itself and any plane behind it are refused: use
%   RWLensForvard there. Use RWConvert to return to normal coordinates.
%
%   Example:
%     F = RWGaussAperture(0.002, 0, 0, 1, RWBegin(0.01, 1e-6, 256));
%     F = RWConvert(RWLensFresnel(-2, 1, F));   % a diverging lens: the grid grows
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWLensForvard, RWConvert, RWFresnel, RWLens.

% Python example
%     import raywright as rw
%     F = rw.RWGaussAperture(0.002, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 256))
%     F = rw.RWConvert(rw.RWLensFresnel(-2, 1, F))   # a diverging lens: the grid grows
%     rw.show(F)
