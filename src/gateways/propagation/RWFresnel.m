% RWFresnel  Propagation by convolution with the cell-integrated Fresnel kernel.
%
%   Fout = RWFresnel(z, Fin)
%
%   z     propagation distance, > 0, same unit as the grid size and wavelength
%   Fin   the input field (any N, odd included)
%
%   The field is convolved with the Fresnel diffraction kernel integrated with
%   Fresnel integrals, the grid spacing dx taken as size/(N - 1). The kernel at an
%   offset of d cells is the mean of its integrals over the two cells on either
%   side of d, from (d-1)*dx to d*dx and from d*dx to (d+1)*dx: a sample acts as a
%   box two cells wide at half height, not as its own cell. So at short distances
%   the result is the input smoothed with the weights 1/4, 1/2, 1/4 along x and
%   along y (a factor cos(pi*f*dx)^2 at spatial frequency f): hard edges are
%   softened by one cell, and a resonator's mode of width w loses power of order
%   (dx/w)^2 to it on every pass. The convolution does not wrap around, so light
%   leaving the grid is lost and nothing re-enters from the opposite side. An input
%   sample reaches output samples up to N/2 cells away. The constant phase exp(ikz)
%   is applied. Unlike RWForvard the result does not suffer from aliasing at short
%   distances.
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

% Python example
%     import raywright as rw
%     F = rw.RWRectAperture(0.002, 0.002, 0, 0, 0, rw.RWBegin(0.008, 1e-6, 256))
%     for z in [0.25, 1, 4]:
%         rw.show(rw.RWFresnel(z, F))
