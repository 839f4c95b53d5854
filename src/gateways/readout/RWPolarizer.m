% RWPolarizer  Component of a polarised beam passed by a linear polariser.
%
%   Fout = RWPolarizer(Phi, Fx, Fy)
%
%   Phi     polariser angle in radians, measured from the x (horizontal) axis
%   Fx      field of the horizontal component of the beam
%   Fy      field of the vertical component: same grid dimension, grid size and
%           wavelength as Fx, both in normal coordinates (curvature 0)
%
%   Fout    cos(Phi) * Fx + sin(Phi) * Fy, with the parameters of Fx. For a beam
%           polarised at angle a (Fx = E cos(a), Fy = E sin(a)) the passed
%           intensity is |E|^2 cos(Phi - a)^2 (Malus's law).
%
%   Example (a beam polarised at 30 degrees through a horizontal polariser):
%     F = RWBegin(0.01, 1e-6, 64);
%     Fx = RWMultIntensity(cos(pi/6)^2 * ones(64), F);
%     Fy = RWMultIntensity(sin(pi/6)^2 * ones(64), F);
%     I = RWIntensity(0, RWPolarizer(0, Fx, Fy));   % 0.75 everywhere
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWBeamMix.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 64)
%     Fx = rw.RWMultIntensity(np.cos(np.pi / 6)**2 * np.ones((64, 64)), F)
%     Fy = rw.RWMultIntensity(np.sin(np.pi / 6)**2 * np.ones((64, 64)), F)
%     I = rw.RWIntensity(0, rw.RWPolarizer(0, Fx, Fy))   # 0.75 everywhere
