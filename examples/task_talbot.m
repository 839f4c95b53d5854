function r = task_talbot (n)
  % A Talbot image: a binary grating of period d reappears at z_T = 2 d^2 / lambda and,
  % shifted by half a period, at z_T / 2. The grid holds whole periods, built from the
  % sample positions of RWGrid, so the field is one period of a periodic object and
  % RWForvard's periodic grid is the physics; RWSampling is told so. Returns the
  % figures as a struct; n is the grid (default 256).
  if (nargin < 1)
    n = 256;
  end
  lambda = 0.5e-6; d = 100e-6; periods = 8;
  F = RWBegin (periods * d, lambda, n);
  G = RWGrid (F);
  % Slits half a period wide: a sample's index along the period decides, never a
  % rounded position.
  per_period = n / periods;
  open = mod (round (G.x / G.spacing), per_period) < per_period / 2;
  F = RWMultIntensity (repmat (double (open), n, 1), F);
  zT = 2 * d ^ 2 / lambda;
  I0 = RWIntensity (0, F);
  r.talbot_error = max (max (abs (RWIntensity (0, RWForvard (zT, F)) - I0)));
  r.half_error = max (max (abs (RWIntensity (0, RWForvard (zT / 2, F)) - circshift (I0, [0, per_period / 2]))));
  S = RWSampling (zT, F, 'periodic');
  r.forvard_ok = S.forvard_ok;
  r.fresnel_ok = S.fresnel_ok;
  r.zT = zT;
  if (nargout == 0)
    printf ('Talbot distance %.1f mm: the image differs from the grating by %.2g (half distance, shifted: %.2g)\n', ...
            zT * 1e3, r.talbot_error, r.half_error);
    printf ('RWSampling with ''periodic'': RWForvard %s, RWFresnel %s\n', ...
            ifelse_text (r.forvard_ok), ifelse_text (r.fresnel_ok));
  end
end

function t = ifelse_text (ok)
  t = 'not ok';
  if (ok)
    t = 'ok';
  end
end
