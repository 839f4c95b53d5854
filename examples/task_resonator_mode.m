function r = task_resonator_mode (n)
  % The mode and loss of a plane-concave resonator: a plane mirror and a concave one of
  % radius Rm, L apart, each with a round aperture of radius a. RWModes finds the modes
  % of the round trip; the fundamental's diameter on the plane mirror is compared with
  % the Gaussian mode of the same resonator without apertures, w0^2 = (lambda/pi)
  % sqrt(L (Rm - L)). Returns the figures as a struct; n is the grid (default 128).
  if (nargin < 1)
    n = 128;
  end
  lambda = 1e-6; L = 0.5; Rm = 2; a = 1.5e-3;
  % From the plane mirror to the concave one (a lens of focal length Rm/2) and back,
  % by RWAngularSpectrum: its band limit keeps tilted copies of the modes from going
  % round the periodic grid back into the mirror, as RWForvard's do on 256 samples and
  % more (N >= 2 size^2 / (lambda L)), where they would lose less than the modes.
  trip = {{'RWCircAperture', a, 0, 0}, {'RWAngularSpectrum', L}, {'RWCircAperture', a, 0, 0}, ...
          {'RWLens', Rm / 2, 0, 0}, {'RWAngularSpectrum', L}};
  F0 = RWBegin (8e-3, lambda, n);
  [V, g] = RWModes (trip, F0, 3);
  S = RWSpot (V{1});
  r.loss = 1 - abs (g) .^ 2;                 % per round trip, lowest first
  r.phase = angle (g);
  r.d4sigma = S.d4sigma;                     % the fundamental on the plane mirror
  r.m2 = S.m2;
  r.w0 = sqrt (lambda / pi * sqrt (L * (Rm - L)));
  r.mode = V{1};
  if (nargout == 0)
    printf ('losses per round trip: %s\n', sprintf ('%.4g ', r.loss));
    printf ('fundamental on the plane mirror: 4-sigma diameter %.3f mm (Gaussian mode 2 w0 = %.3f mm), M^2 %.3f\n', ...
            mean (r.d4sigma) * 1e3, 2 * r.w0 * 1e3, mean (r.m2));
    clear r;                             % the summary alone: a bare call shows no ans
  end
end
