function gallery_resonator (output_dir)
  % A laser resonator by round trips (Fox and Li): two concave mirrors of radius Rm,
  % each with a round aperture of radius a, spacing L, and a saturable gain sheet.
  % Starting from a poor field, the round trips pick a mode of the resonator; the
  % pictures show the mode's intensity and phase, and the circulating power against
  % round trip.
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

  fig = rw_figure (1000, 440);
  subplot (1, 2, 1);
  RWShow (F, 'crop', 0.6);
  title (sprintf ('intensity on a mirror after %d round trips', trips));
  subplot (1, 2, 2);
  RWShow (F, 'phase', 'crop', 0.6);
  title ('its phase');
  hold on;
  t = linspace (0, 2 * pi, 200);
  plot (a * 1e3 * cos (t), a * 1e3 * sin (t), '--w', 'linewidth', 1);   % the aperture
  hold off;
  rw_save_figure (fig, output_dir, 'resonator_mode_intensity', ...
                  sprintf ('resonator: mirrors R = %g m, L = %g m, apertures a = %g mm (dashed), a saturable gain sheet', ...
                           Rm, L, a * 1e3));

  fig = rw_figure (900, 480);
  plot (1:trips, power * 1e6, '-o', 'markersize', 3);
  grid on;
  xlabel ('round trip');
  ylabel ('circulating power \Sigma |F|^2 (size / N)^2 [mm^2]');
  title ('circulating power against round trip: the saturated gain sheet adds nearly the same power on every pass');
  rw_save_figure (fig, output_dir, 'resonator_power_by_round_trip');
end
