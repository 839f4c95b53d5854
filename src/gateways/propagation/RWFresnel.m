% RWFresnel  Propagation by convolution with the cell-integrated Fresnel kernel.
%
%   Fout = RWFresnel(z, Fin)
%
%   z     propagation distance, > 0, same unit as the grid size and wavelength
%   Fin   the input field (any N, odd included)
%
%   The field is convolved with the Fresnel diffraction kernel integrated exactly
%   over each grid cell (Fresnel integrals), grid spacing taken as size/(N - 1);
%   the convolution does not wrap around, so light leaving the grid is lost and
%   nothing re-enters from the opposite side. An input sample reaches output
%   samples up to N/2 cells away. The constant phase exp(ikz) is applied. Unlike
%   RWForvard the result does not suffer from aliasing at short distances.
%   Fout keeps the grid and the parameters of Fin.
%
%   Example (a Fresnel-number series of one aperture):
%     F = RWRectAperture(0.002, 0.002, 0, 0, 0, RWBegin(0.008, 1e-6, 256));
%     for z = [0.25 1 4]
%       imagesc(RWIntensity(1, RWFresnel(z, F))); axis image; drawnow
%     end
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWForvard, RWForward, RWLensFresnel.
