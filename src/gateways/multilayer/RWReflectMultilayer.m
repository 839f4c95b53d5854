% RWReflectMultilayer  Reflects a field by a stack of thin films.
%
%   Fout = RWReflectMultilayer(P, N0, Ns, N, d, Th, Fin)
%
%   P    polarisation: 0 s, 1 p (truncated toward zero; anything else is refused
%        with "Polarization state must be 0 or 1.")
%   N0   real refractive index of the incident medium
%   Ns   (complex) refractive index of the substrate
%   N    column vector of the (complex) layer indices, the first next to the
%        incident medium; an empty 0 x 1 column for a bare interface
%   d    column vector of the geometrical thicknesses, same length unit as the
%        wavelength
%   Th   angle of incidence in the incident medium, radians
%   Fin  the input field (any coordinates; the parameters are kept)
%   N and d may be of any numeric class; they are converted to double.
%
%   Every sample is multiplied by the one reflection coefficient r of the stack, by
%   characteristic matrices with k = 6.2831852/lambda:
%   r = (eta0*B - C)/(eta0*B + C), where [B; C] = M1*...*ML*[1; eta_s] and eta = m*cos(theta_m)
%   (s) or m/cos(theta_m) (p).
%
%   Sign of the imaginary part of an index: a NEGATIVE imaginary part ABSORBS
%   (n - i*kappa, kappa > 0: R + T < 1), a positive one amplifies. Thick absorbing
%   layers give finite numbers (transmission underflows to 0, never NaN).
%
%   Example (s-polarised reflectance of 50 nm of an absorbing film on glass):
%     F = RWBegin(0.01, 5e-7, 64);
%     G = RWReflectMultilayer(0, 1, 1.52, 2.0 - 0.3i, 50e-9, 0.2, F);
%     power = abs(G(1, 1))^2
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWReflectMultilayer, RWTransmitMultilayer.

% Python example
%     import raywright as rw
%     F = rw.RWBegin(0.01, 5e-7, 64)
%     G = rw.RWReflectMultilayer(0, 1, 1.52, 2.0 - 0.3j, 50e-9, 0.2, F)
%     power = abs(G[0, 0])**2
