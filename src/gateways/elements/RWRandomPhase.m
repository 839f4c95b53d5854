% RWRandomPhase  Adds a reproducible random phase to every sample.
%
%   Fout = RWRandomPhase(seed, max, Fin)
%
%   seed  whole number that starts the random generator (truncated toward zero)
%   max   full width of the phase spread in radians, truncated toward zero to a
%         whole number (2.5 acts as 2; anything in (-1, 1) leaves the field as is)
%   Fin   the input field
%
%   Each sample gets an extra phase (u - 0.5)*max, u uniform in [0, 1], so the
%   phases spread over [-max/2, max/2]; moduli are unchanged. The generator is
%   seeded afresh on every call and draws once per sample, column by column and
%   within a column from the first row down: the same seed gives the same screen.
%
%   Generator, the same on every platform: x <- 214013*x + 2531011 (mod 2^32),
%   starting from x = seed mod 2^32 (so -1 acts as 4294967295); each draw is
%   d = floor(x / 65536) mod 32768, in 0..32767, and u = d * 3.051850947599719e-05
%   (d / 32767, both ends reachable). Seed 1 starts 41, 18467, 6334, 26500.
%
%   Example:
%     F = RWRandomPhase(7, 2, RWBegin(0.01, 1e-6, 256));
%     imagesc(RWPhase(F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWRandomIntensity, RWZernike, RWPhase.

% Python example
%     import raywright as rw
%     F = rw.RWRandomPhase(7, 2, rw.RWBegin(0.01, 1e-6, 256))
%     rw.show(F, "phase")
