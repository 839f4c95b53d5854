function gallery_resonator (output_dir)
  % A laser resonator by round trips (Fox and Li): two concave mirrors of radius Rm,
  % each with a round aperture of radius a, spacing L, a saturable gain sheet, and one
  % mirror an output coupler that reflects a fraction R of the intensity.
  % The round trip is one list of steps for RWSystem, which runs it in the core, trip
  % after trip, and reads the circulating power after each. Starting from a poor field,
  % the round trips pick a mode, and the power grows until the saturated gain equals the
  % loss: the steady state. Then the first four modes of the same resonator with square
  % mirrors and without the gain sheet, and their losses per round trip, from RWModes.
  lambda = 1e-6; size = 0.008; n = 256;
  % Apertures of 1.7 mode radii (w = 0.69 mm on the mirrors): wider ones let the
  % saturated gain hold several modes at once, which beat for thousands of trips.
  L = 1; Rm = 4; a = 1.2e-3;
  Isat = 0.05; gain = 0.5; Lg = 1; R = 0.9;
  % A poor start: a weak spot off the axis, tilted and aberrated.
  F = RWGaussAperture (1e-3, 6e-4, -4e-4, 0.01, RWBegin (size, lambda, n));
  F = RWTilt (2e-4, 1e-4, F);
  F = RWZernike (3, 1, a, 2, F);
  half = {{@RWCircAperture, a, 0, 0}, {@RWLens, Rm / 2, 0, 0}, {@RWForvard, L}};   % a mirror of radius Rm acts as a lens Rm/2
  trip = [half, half];
  % Runs of 100 round trips until the power and the shape of the beam stop changing.
  power = [];
  shape = RWIntensity (1, F);
  do
    [F, P] = RWSystem ([{{@RWGain, Isat, gain, Lg}}, trip, {{@RWIntAttenuator, R}}], F, 100);
    power = [power; P];
    [shape, before] = deal (RWIntensity (1, F), shape);
  until ((abs (P(end) / P(end - 50) - 1) < 1e-3 && max (abs (shape(:) - before(:))) < 1e-3) ...
         || numel (power) >= 3000)
  trips = numel (power);

  fig = rw_figure (1000, 440);
  set (fig, 'colormap', [1 1 1; viridis(256)]);    % white where there is no light to speak of
  subplot (1, 2, 1);
  [h, bar] = RWShow (F, 'crop', 0.6);
  intensity = get (h, 'cdata');
  peak = max (intensity(:));
  set (gca, 'clim', [-2 * peak / 256, peak]);       % no sample on the white entry
  set (bar, 'ylim', [0, peak]);
  title (sprintf ('intensity on a mirror\\nafter %d round trips', trips));   % gnuplot breaks at \n
  subplot (1, 2, 2);
  h = RWShow (F, 'phase', 'crop', 0.6);
  phase = get (h, 'cdata');
  phase(intensity < 1e-3 * peak) = -4;              % below the scale: the map's white entry
  set (h, 'cdata', phase);
  set (gca, 'clim', [-pi - 2 * pi / 256, pi]);
  title ('its phase (white: below\n10^{-3} of the peak intensity)');
  hold on;
  t = linspace (0, 2 * pi, 200);
  plot (a * 1e3 * cos (t), a * 1e3 * sin (t), '--k', 'linewidth', 1);   % the aperture
  hold off;
  rw_save_figure (fig, output_dir, 'resonator_mode_intensity', ...
                  sprintf ('resonator: mirrors R = %g m, L = %g m, apertures a = %g mm (dashed), a saturable gain sheet, output coupler %g', ...
                           Rm, L, a * 1e3, R));

  fig = rw_figure (900, 480);
  plot (1:trips, power * 1e6, '-', 'linewidth', 1.5);
  grid on;
  xlabel ('round trip');
  ylabel ('circulating power \Sigma |F|^2 (size / N)^2 [mm^2]');
  title (sprintf ('circulating power: within 1 %% of its steady value from trip %d on, where the saturated gain equals the loss', ...
                  find (abs (power / power(end) - 1) > 1e-2, 1, 'last') + 1));
  rw_save_figure (fig, output_dir, 'resonator_power_by_round_trip');

  % The modes of the resonator with square mirrors of half-width b and no gain sheet:
  % the round trip is linear.
  b = 0.9e-3;
  half = {{@RWRectAperture, 2 * b, 2 * b, 0, 0, 0}, {@RWLens, Rm / 2, 0, 0}, {@RWForvard, L}};
  % On a grid with m dx^2 = lambda L, where RWForvard is the sampled Fresnel kernel exactly.
  m = 128;
  [V, g] = RWModes ([half, half], RWBegin (sqrt (lambda * L * m), lambda, m), 4);
  fig = rw_figure (1100, 900);
  for j = 1:4
    subplot (2, 2, j);
    RWShow (V{j}, 'crop', 0.3);
    title (sprintf ('mode %d: loss %.1f %%, arg g = %.2f', j, 100 * (1 - abs (g(j)) ^ 2), angle (g(j))));
  end
  rw_save_figure (fig, output_dir, 'resonator_modes', ...
                  sprintf ('the first four modes (RWModes): mirrors R = %g m, L = %g m, square, half-width %g mm', ...
                           Rm, L, b * 1e3));
end
