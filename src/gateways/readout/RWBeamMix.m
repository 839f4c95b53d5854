% RWBeamMix  Superpose two fields on the same grid.
%
%   Fout = RWBeamMix(Fin1, Fin2)
%
%   Fin1, Fin2  the input fields: same grid dimension N, same grid size, both in
%               normal coordinates (curvature 0; use RWConvert first otherwise)
%
%   Fout        Fin1 + Fin2, sample by sample. Its wavelength is the mean of the
%               two wavelengths; its fft_count is that of Fin1.
%
%   Example (two tilted beams interfere):
%     F = RWBegin(0.01, 1e-6, 256);
%     F = RWBeamMix(RWTilt(1e-4, 0, F), RWTilt(-1e-4, 0, F));
%     imagesc(RWIntensity(1, F)); axis image
%
%   Threads: large fields are computed on up to RAYWRIGHT_THREADS threads (default:
%   all of the machine's cores; 1 starts none); the result is the same for any number
%   of threads.
%
%   See also RWPolarizer, RWConvert.

% Python example
%     import raywright as rw
%     F = rw.RWBegin(0.01, 1e-6, 256)
%     F = rw.RWBeamMix(rw.RWTilt(1e-4, 0, F), rw.RWTilt(-1e-4, 0, F))
%     rw.show(F)
