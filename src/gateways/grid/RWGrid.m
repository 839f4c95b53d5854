% RWGrid  The grid of a field in physical units: positions, spacings, frequencies.
%
%   G = RWGrid(Fin)
%
%   Fin        the field (any: normal or spherical coordinates, spatial or spectral)
%
%   G          a struct (a dict in Python) with
%   size       side length of the grid
%   lambda     wavelength
%   N          samples per side
%   curvature  0 in normal coordinates, nonzero in spherical coordinates
%   fft_count  net number of forward transforms applied by RWFieldFFT (0: spatial)
%   spacing    size/N: the distance between samples as the elements and RWForvard
%              take it
%   cell       size/(N-1): the spacing RWFresnel, RWForward, RWSteps and RWInterpol
%              take instead
%   x          1 x N: the x position of each column, (c - N/2)*size/N for column c
%              counted from 0 (N/2 rounded down); the centre x = 0 is column N/2 + 1
%   y          N x 1: the y position of each row, the same numbers
%   fx         1 x N: the spatial frequency, in cycles per length unit, held by each
%              column of RWFieldFFT(1, Fin): a field exp(i*2*pi*(u*x + v*y)) is
%              transformed into one sample, at the column where fx == u and the row
%              where fy == v. fx = -(c - N/2)/size: zero frequency at the centre,
%              the highest positive frequency in the first column (the forward
%              transform's exponent is positive). Spacing 1/size.
%   fy         N x 1: the same for the rows
%   spherical  logical: the field is in spherical coordinates (curvature not 0)
%   spectral   logical: the field is in the spectral domain (fft_count not 0)
%
%   The frequencies are those of a field in the spatial domain, transformed forward
%   once; the same formulas hold on an odd grid (from RWForward or RWInterpol).
%
%   Example (the tilt of a beam read from its spectrum):
%     F = RWTilt(3e-4, 0, RWBegin(0.01, 1e-6, 64));   % phase -k*x*tx
%     G = RWGrid(F);
%     S = RWFieldFFT(1, F);
%     [~, c] = max(abs(S(G.N/2 + 1, 1:G.N)));
%     G.fx(c)                                           % -300 cycles/m: -tx/lambda
%     imagesc(G.x, G.y, RWIntensity(1, F)); axis xy image
%
%   A field whose size is 0 or not finite fails with "Grid size must be finite and not
%   zero." (it has no frequencies).
%
%   See also RWPad, RWBegin, RWFieldFFT, RWTilt.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWTilt(3e-4, 0, rw.RWBegin(0.01, 1e-6, 64))   # phase -k*x*tx
%     G = rw.RWGrid(F)
%     S = rw.RWFieldFFT(1, F)
%     c = np.argmax(np.abs(S[G["N"] // 2, :G["N"]]))
%     G["fx"][c]                                             # -300 cycles/m: -tx/lambda
