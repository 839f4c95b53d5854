% RWFocalPlane  The field in the focal plane of a lens, on a window of your choice.
%
%   Fout = RWFocalPlane(f, window, n, Fin)
%
%   f       focal length of an ideal thin lens placed at Fin (positive, finite)
%   window  side of the square window in the focal plane, same unit as the grid
%   n       samples across the window, truncated toward zero; at least 8, odd
%           values allowed
%   Fin     the field just before the lens: the pupil with its aperture and
%           aberrations, on its own grid
%
%   Fout is the Fraunhofer integral of Fin over the focal length,
%
%     Fout(u, v) = dx^2/(i*lambda*f) * sum over x, y of
%                  Fin(x, y) * exp(-i*2*pi*(x*u + y*v)/(lambda*f)),
%
%   on n x n samples of spacing window/n, centred on the axis: an ordinary field
%   on the grid convention of every command (sample (r, c), counted from 0, at
%   u = (c - n/2)*window/n, v = (r - n/2)*window/n, n/2 in integer division), with
%   window and n in its parameter column. Fin is read on the elements' spacing
%   dx = size/N, so an aperture of diameter D from RWCircAperture is exactly D
%   wide and the first dark ring sits at 1.22*lambda*f/D: there is no N/(N - 1)
%   correction to make. The lens phase is never sampled, so any f-number works on
%   any N (a 25 mm f/4 lens on 512 samples, say); sample the pupil finely enough
%   for its aberrations and choose the window to hold the light you measure.
%   The power is kept: the sum of |Fout|^2 times (window/n)^2 equals the sum of
%   |Fin|^2 times dx^2 when the window holds all the light and its spacing is at
%   most lambda*f/size.
%
%   The phase of Fout: Fout is the field of the back focal plane without the
%   factor exp(i*k*f)*exp(i*k*(u^2 + v^2)/(2*f)), k = 2*pi/lambda, that the
%   Fresnel integral of a thin lens followed by f of free space gives there
%   (RWLens then RWForward over f, with their own sampling). It is exactly the
%   field of the back focal plane when Fin stands in the front focal plane. For
%   intensities, Strehl ratios, encircled energy and MTF the factor does not
%   matter; multiply it in where the phase in the focal plane counts.
%
%   Defocus, tilt and other systems: RWFocalPlane always gives the plane at f
%   behind the lens, centred on the axis. Put what changes the image on Fin
%   first: the plane dz beyond the focus (dz > 0 farther from the lens) is, for
%   small dz, the lens RWLens(f^2/dz, 0, 0, Fin) placed before it (the focus moves
%   dz towards the lens), or the Zernike defocus of the wavefront error you want
%   (RWZernikeSeries with Noll's c(4)); a tilt RWTilt(tx, ty, Fin) moves the
%   image to u = -f*tx, v = -f*ty (RWTilt's sign convention: its phase is
%   -k*(x*tx + y*ty)); a beam converging or diverging onto the lens is another
%   lens (RWLens) or a Gaussian beam's own phase before it. Keep the image inside
%   the window: what falls outside it is not in Fout, and the window repeats with
%   the period lambda*f/dx.
%
%   Cost: the two products with the DFT matrix cost about n*N*(N + n)/4
%   multiply-adds (it is folded about the centre sample). The matrix depends on
%   N, n and size*window/(lambda*f) only; the last few used (at most 8, 64 MiB in
%   all) are kept in the plug-in between calls, so a second call with the same
%   geometry does not compute it again (the result is the same bits either way).
%   They are released when the plug-in is unloaded (clear RWFocalPlane).
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   Example: the Airy pattern of a 2.5 mm pupil, f = 100 mm, 16 samples per lambda f/D
%     F = RWCircAperture(1.25e-3, 0, 0, RWBegin(5e-3, 500e-9, 512));
%     G = RWFocalPlane(0.1, 8*500e-9*0.1/2.5e-3, 128, F);
%     RWShow(G, 'log')
%
%   See also RWForward, RWLens, RWTilt, RWZernikeSeries, RWStrehl, RWEncircledEnergy, RWMTF.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(1.25e-3, 0, 0, rw.RWBegin(5e-3, 500e-9, 512))
%     G = rw.RWFocalPlane(0.1, 8 * 500e-9 * 0.1 / 2.5e-3, 128, F)
%     rw.show(G, "log")
