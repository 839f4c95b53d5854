function gallery_resonator (output_dir)
  % A laser resonator by round trips (Fox and Li): two concave mirrors of radius Rm,
  % each with a round aperture of radius a, spacing L, and a saturable gain sheet.
  % Starting from a poor field, the round trips settle on a mode of the resonator; the
  % pictures show the mode's intensity and the circulating power against round trip.
  lambda = 1e-6; size = 0.008; n = 256;
  L = 1; Rm = 4; a = 1.5e-3;
  Isat = 0.05; gain = 0.5; Lg = 1;
  % A poor start: a weak spot off the axis, tilted and aberrated.
  F = RWGaussAperture (1e-3, 6e-4, -4e-4, 0.01, RWBegin (size, lambda, n));
  F = RWTilt (2e-4, 1e-4, F);
  F = RWZernike (3, 1, a, 2, F);
  trips = 80;
  power = zeros (1, trips);
  for k = 1:trips
    F = RWGain (Isat, gain, Lg, F);
    F = RWCircAperture (a, 0, 0, F);
    F = RWLens (Rm / 2, 0, 0, F);           % a mirror of radius Rm acts as a lens Rm/2
    F = RWForvard (L, F);
    F = RWCircAperture (a, 0, 0, F);
    F = RWLens (Rm / 2, 0, 0, F);
    F = RWForvard (L, F);
    I = RWIntensity (0, F);
    power(k) = sum (I(:)) * (size / n) ^ 2;
  end
  rw_save_picture (RWIntensity (1, F), output_dir, 'resonator_mode_intensity');

  % The power curve as a picture: one column per round trip, filled up to its level.
  levels = round (63 * power / max (power));
  curve = zeros (64, trips);
  for k = 1:trips
    curve(end - levels(k):end, k) = 1;
  end
  rw_save_picture (kron (curve, ones (1, 4)), output_dir, 'resonator_power_by_round_trip');
end
