% RWForward  Propagation by direct integration onto a new grid.
%
%   Fout = RWForward(z, NewSize, NewNumber, Fin)
%
%   z          propagation distance, same unit as the grid size and wavelength.
%              z < 0 propagates backwards (the conjugate kernel); z = 0 samples the
%              input on the new grid: each output point takes the input cell that
%              contains it, the mean of the two cells on a cell edge, 0 outside.
%   NewSize    side length of the new grid
%   NewNumber  dimension n of the new grid, truncated toward zero; at least 8,
%              odd values allowed
%   Fin        the input field
%
%   Every output sample is the Fresnel diffraction integral over the input field,
%   the kernel integrated exactly over each input cell (Fresnel integrals). Both
%   grids take the spacing as side/(dimension - 1), centred on index dimension/2.
%   The new grid is free in size and dimension; in general the cost grows as
%   n*N*(n + N). When the new spacing equals the input's, NewSize/(n - 1) =
%   size/(N - 1) (NewSize = size with n = N, for instance), the kernel depends on
%   index differences only and each axis is a zero-padded FFT convolution: the
%   cost falls to about (n + N)*max(n, N)*log(n + N), a few times one RWForvard.
%   No constant phase exp(ikz) is applied.
%   Fout is an n x (n + 1) field with NewSize and n in its parameter column.
%
%   Example (far field of a circular aperture on a wider grid):
%     F = RWCircAperture(0.001, 0, 0, RWBegin(0.004, 1e-6, 128));
%     G = RWForward(2, 0.02, 200, F);
%     imagesc(RWIntensity(1, G)); axis image
%
%   Focal plane at a chosen sampling: RWLens(f) then RWForward over f puts the
%   focus onto any window and number of samples, independent of the pupil's grid
%   (the zoom of a matrix Fourier transform), for instance a 4 mm window of 128
%   samples, 31 um apart, from a 1024 pupil: G = RWForward(1, 0.004, 128,
%   RWLens(1, 0, 0, F)). The cost is two complex matrix products, n*N*(n + N)
%   multiply-adds: from N = 1024 onto n = 128 about one RWForvard at 1024.
%   RWForward reads the pupil with spacing size/(N - 1) where the elements take
%   size/N, so it sees the pupil magnified by N/(N - 1): the disc of an aperture of
%   diameter D measures N/(N - 1)*D (the Airy pattern's first zero is at
%   1.22*lambda*f over that), and the lens of RWLens(f) has the focal length
%   f*(N/(N - 1))^2. Propagate over that distance where the focus must be exact
%   (a fast lens with aberrations: over f the image is defocused by about
%   D^2/(4*lambda*f*N) waves). RWFocalPlane gives the focal plane of a lens
%   without sampling its phase, on the elements' spacing and with no correction.
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWFocalPlane, RWFresnel, RWForvard, RWInterpol.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.001, 0, 0, rw.RWBegin(0.004, 1e-6, 128))
%     G = rw.RWForward(2, 0.02, 200, F)
%     rw.show(G)
