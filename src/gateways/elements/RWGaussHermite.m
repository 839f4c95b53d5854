% RWGaussHermite  Replaces a field by a Gauss-Hermite laser mode TEMnm.
%
%   Fout = RWGaussHermite(n, m, A, w0, Fin)
%
%   n     mode order along y (the rows), a whole number up to 269 (truncated
%         toward zero; negative orders act as 0)
%   m     mode order along x (the columns), the same rules
%   A     amplitude (field units)
%   w0    beam waist: radius at which the amplitude of TEM00 falls to 1/e, same
%         length unit as the grid size; must not be 0
%   Fin   the input field: only its grid is used, its samples are replaced
%
%   Fout(y, x) = A * H_n(sqrt(2)*y/w0) * H_m(sqrt(2)*x/w0) * exp(-(x^2 + y^2)/w0^2),
%   real, with a flat wavefront, centred on row N/2, column N/2. H_k are the
%   physicists' Hermite polynomials (H_0 = 1, H_1 = 2u, H_2 = 4u^2 - 2, ...); no
%   normalisation besides A. n counts the node lines across the rows, m those
%   across the columns. The parameters of Fin carry over.
%
%   Errors: w0 = 0 is refused (a mode of zero width cannot be sampled); orders
%   above 269 are refused, since beyond them the Hermite polynomial exceeds the
%   range of doubles at every point.
%
%   Example:
%     F = RWGaussHermite(2, 1, 1, 0.001, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWGaussAperture, RWZernike, RWIntensity.

% Python example
%     import raywright as rw
%     F = rw.RWGaussHermite(2, 1, 1, 0.001, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F)
