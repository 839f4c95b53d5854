% RWNormal  Scale a field to unit power.
%
%   [Fout, NC] = RWNormal(Fin)
%
%   Fin     the input field
%
%   NC      the power of Fin: sum of |F|^2 over the samples times the area of one
%           grid cell, (size/N)^2 (units of intensity times length^2)
%   Fout    Fin / sqrt(NC), a field of power 1 by the same measure
%
%   Both outputs must be requested. A field without power (NC exactly 0, e.g.
%   all samples 0 or a grid size of 0) fails with "Zero beam power".
%
%   Example:
%     F = RWCircAperture(0.002, 0, 0, RWBegin(0.01, 1e-6, 256));
%     [F, NC] = RWNormal(F);   % NC = 1.258e-5, about pi * 0.002^2: the hole's area
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWStrehl, RWIntensity.

% Python example
%     import raywright as rw
%     F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     F, NC = rw.RWNormal(F)   # NC = 1.258e-5, about pi * 0.002**2: the hole's area
