% RWAngularSpectrum  Propagates a field through free space by the exact transfer function.
%
%   Fout = RWAngularSpectrum(z, Fin)
%
%   z       propagation distance, in the unit of the grid size and wavelength; any
%           sign (negative z propagates backwards)
%   Fin     the input field, in normal coordinates (curvature 0)
%
%   Fout has the grid of Fin (same size and N). The field's angular spectrum is
%   multiplied by the exact transfer function of free space,
%       H(fx, fy) = exp(i 2 pi z sqrt(1/lambda^2 - fx^2 - fy^2)),
%   so steep angles (high numerical apertures) and distances of a few wavelengths are
%   propagated correctly, where RWForvard's Fresnel transfer function
%   exp(-i pi lambda z (fx^2 + fy^2)) is only the paraxial approximation of it (H holds
%   the constant phase exp(i 2 pi z / lambda) too). The waves beyond 1/lambda
%   (evanescent: they decay within a wavelength) are dropped, even at z = 0. So are the
%   frequencies where the sampled H would alias (band limit of Matsushima and Shimobaba,
%   2009): along x and along y, |f| <= 1 / (lambda sqrt((2 z / size)^2 + 1)). That limit
%   matters only for distances comparable to the grid size and beyond: use RWForvard or
%   RWFresnel there.
%
%   The grid is periodic, as in RWForvard: light that reaches the edge comes back in from
%   the opposite side. RWPad(2*N, F) first gives it room (and halves the spectral spacing,
%   so the band limit is then exactly the paper's for a padded grid).
%   RWAngularSpectrum(-z, RWAngularSpectrum(z, F)) returns F within the band.
%
%   A field in spherical coordinates fails with "No spherical coordinates allowed. Use
%   RWConvert first"; a distance that is not finite with "z must be finite."; a field
%   whose wavelength or size is not positive with "The field's wavelength and size must
%   be positive.".
%
%   Example (a Gaussian of waist 0.8 wavelengths, 12 wavelengths on, sampled at lambda/4):
%     lambda = 1e-6; N = 256; F = RWBegin(N * lambda / 4, lambda, N);
%     F = RWGaussAperture(0.8 * lambda / sqrt(2), 0, 0, 1, F);
%     G = RWAngularSpectrum(12 * lambda, F);   % RWForvard is 12% off here
%     imagesc(RWIntensity(0, G)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWForvard, RWFresnel, RWPad, RWSampling.

% Python example
%     import raywright as rw
%     lam, N = 1e-6, 256
%     F = rw.RWGaussAperture(0.8 * lam / 2**0.5, 0, 0, 1, rw.RWBegin(N * lam / 4, lam, N))
%     G = rw.RWAngularSpectrum(12 * lam, F)   # RWForvard is 12% off here
%     rw.show(G)
