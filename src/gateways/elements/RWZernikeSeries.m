% RWZernikeSeries  Adds Zernike terms in Noll's order and normalisation to the phase.
%
%   Fout = RWZernikeSeries(c, R, Fin)
%   Fout = RWZernikeSeries(c, R, Fin, unit)
%
%   c     the coefficients, a vector (row or column) of at most 1000 finite numbers:
%         c(j) is the rms phase in radians of Noll's term Z_j over the disc (a wave
%         rms is 2*pi); an empty c adds nothing
%   R     radius of the disc, > 0, same length unit as the grid size
%   Fin   the input field
%   unit  optional: 'radians' (the default), 'waves' (c(j) in waves rms: 2*pi
%         radians each, so 0.3 waves of astigmatism is c(6) = 0.3) or 'length' (rms
%         wavefront in the grid's length unit: 2*pi/lambda radians each)
%
%   Every sample inside the disc of radius R about the grid's centre is multiplied
%   by exp(i*phi), phi = sum over j of c(j)*Z_j(x/R, y/R); the samples outside are
%   copied unchanged, bit for bit, and the amplitude is never changed. Inside means
%   x^2 + y^2 <= R^2, the rim included (the samples RWCircAperture(R, 0, 0, F)
%   passes), with x = (col - N/2)*size/N, y = (row - N/2)*size/N (counted from 0,
%   N/2 in integer division) as RWZernike places its terms.
%
%   Noll's terms (J. Opt. Soc. Am. 66, 207, 1976), each of unit rms over the disc,
%   with rho = r/R and theta the angle from the x axis (columns) towards y (rows):
%     Z_j = sqrt((n+1)*(2 - delta_m0)) * Q_n^|m|(rho) * {cos, sin}(|m|*theta)
%   Q the radial polynomial of RWZernike (Born and Wolf, 1 at rho = 1); within an
%   order n the smaller |m| comes first; cos for even j, sin for odd j (m != 0).
%
%   Against RWZernike(n, m, R, A, F), which takes the peak phase A of Born and
%   Wolf's term with sin for m > 0 and cos for m <= 0 and is not cut off at R:
%   Noll's Z_j = sqrt((n+1)*(2 - delta_m0)) * RWZernike's term (n, m) with
%     even j: m = -|m| (cos), odd j: m = +|m| (sin), m = 0: piston, defocus, ...
%   so inside the disc RWZernike(n, m, R, A, F) equals RWZernikeSeries(c, R, F)
%   with c(j) = A / sqrt((n+1)*(2 - delta_m0)) for that j, and 0 elsewhere:
%      j  n  m   factor   term                 j  n  m   factor   term
%      1  0  0   1        piston               7  3  1   sqrt(8)  coma along y
%      2  1 -1   2        tilt along x         8  3 -1   sqrt(8)  coma along x
%      3  1  1   2        tilt along y         9  3  3   sqrt(8)  trefoil, sin
%      4  2  0   sqrt(3)  defocus             10  3 -3   sqrt(8)  trefoil, cos
%      5  2  2   sqrt(6)  astigmatism, 45 deg 11  4  0   sqrt(5)  spherical
%      6  2 -2   sqrt(6)  astigmatism, 0 deg  12  4 -2   sqrt(10) 2nd astigmatism
%   The ANSI (OSA) terms have the same normalisation; their m has the opposite
%   sign (cos for m > 0): ANSI's (n, m) is RWZernike's (n, -m).
%
%   The field's curvature and fft_count are carried unchanged and not examined.
%
%   Errors: "R must be a positive, finite radius."; "c must be a real vector of
%   coefficients (radians rms)."; "c may hold at most 1000 coefficients."; "c must
%   hold finite coefficients.".
%
%   Example (0.3 waves rms of astigmatism on a 10 mm pupil, fitted back):
%     F = RWCircAperture(0.005, 0, 0, RWBegin(0.02, 1e-6, 256));
%     F = RWZernikeSeries([0 0 0 0 0 2*pi*0.3], 0.005, F);
%     c = RWZernikeFit(6, 0.005, F) / (2*pi)     % waves: 0 0 0 0 0 0.3
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWZernikeFit, RWZernike, RWPhase, RWStrehl.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWCircAperture(0.005, 0, 0, rw.RWBegin(0.02, 1e-6, 256))
%     F = rw.RWZernikeSeries([0, 0, 0, 0, 0, 2 * np.pi * 0.3], 0.005, F)
%     c = rw.RWZernikeFit(6, 0.005, F) / (2 * np.pi)   # waves: 0 0 0 0 0 0.3
