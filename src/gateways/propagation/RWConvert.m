% RWConvert  Converts a field from spherical coordinates to normal coordinates.
%
%   Fout = RWConvert(Fin)
%
%   Fin     a field, typically left in spherical coordinates by RWLensForvard or
%           RWLensFresnel (nonzero curvature)
%
%   Puts on the samples the wavefront that the curvature C of Fin stands for: the phase
%   of a thin lens of focal length 1/C centred on the grid, exp(-i k C (x^2 + y^2) / 2),
%   k = 6.2831852 / lambda (1/C is the distance left to the focus, so C > 0 is a
%   converging wave). Fout has curvature 0 and keeps the grid of Fin: its size stays the
%   scaled one. So RWConvert(RWLensForvard(f, z, F)) is RWForvard(z, RWLens(f, 0, 0, F))
%   sampled on the scaled grid (up to the constant phase of the distance). A field already
%   in normal coordinates comes back unchanged.
%
%   Example:
%     F = RWGaussAperture(0.002, 0, 0, 1, RWBegin(0.01, 1e-6, 256));
%     F = RWConvert(RWLensForvard(1, 0.5, F));
%     F = RWLens(2, 0, 0, F);             % accepted again in normal coordinates
%
%   See also RWLensForvard, RWLensFresnel, RWLens.

% Python example
%     import raywright as rw
%     F = rw.RWGaussAperture(0.002, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 256))
%     F = rw.RWConvert(rw.RWLensForvard(1, 0.5, F))
%     F = rw.RWLens(2, 0, 0, F)             # accepted again in normal coordinates
