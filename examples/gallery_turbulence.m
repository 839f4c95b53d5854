function gallery_turbulence (output_dir)
  % Light through turbulence: a Kolmogorov phase screen of RWTurbulence, the structure
  % function of 200 screens against 6.88 (r/r0)^(5/3), and a Gaussian beam after 2 km of
  % turbulence (RWTurbulencePath through RWSystem): one short exposure, the long
  % exposure of 40 paths, and the beam without turbulence.

  % A screen of r0 = 5 cm on a 1.28 m grid (10 samples across r0), its phase unwrapped.
  n = 256; side = 1.28; r0 = 0.05;
  F = RWBegin (side, 1e-6, n);
  phase = RWPhaseUnwrap (1, RWPhase (RWTurbulence (r0, Inf, 0, 1, F)));
  x = ((0:n-1) - n / 2) * side / n;
  fig = rw_figure (720, 600);
  imagesc (x, x, phase - mean (phase(:)));
  axis xy equal tight;
  bar = colorbar ();
  ylabel (bar, 'phase [rad]');
  xlabel ('x [m]');
  ylabel ('y [m]');
  title (sprintf ('RWTurbulence: Kolmogorov screen, r0 = %g cm on %g m, N = %d', 100 * r0, side, n));
  rw_save_figure (fig, output_dir, 'turbulence_screen');

  % D(r) along rows and columns of 200 screens on N = 128, r0 = 8 samples.
  n = 128; dx = 0.01; r0 = 0.08; screens = 200;
  F = RWBegin (n * dx, 1e-6, n);
  lags = unique (round (logspace (0, log10 (n / 2), 20)));
  D = zeros (size (lags));
  for seed = 1:screens
    p = RWPhaseUnwrap (1, RWPhase (RWTurbulence (r0, Inf, 0, seed, F)));
    for j = 1:numel (lags)
      r = lags(j);
      along = p(:, 1 + r:end) - p(:, 1:end - r); across = p(1 + r:end, :) - p(1:end - r, :);
      D(j) += (mean (along(:) .^ 2) + mean (across(:) .^ 2)) / 2 / screens;
    end
  end
  fig = rw_figure (720, 520);
  loglog (lags, D, 'o-', 'color', [0 0.45 0.74], 'displayname', sprintf ('RWTurbulence, %d screens', screens));
  hold on;
  loglog (lags, 6.88 * (lags * dx / r0) .^ (5/3), '--', 'color', [0.85 0.33 0.1], 'displayname', '6.88 (r/r_0)^{5/3}');
  hold off;
  grid on;
  legend ('location', 'northwest');
  xlabel ('lag r (samples)');
  ylabel ('D(r) (rad^2)');
  title (sprintf ('Phase structure function, N = %d, r0 = %d samples: %.2f to %.2f of theory from 2 to N/4', ...
                  n, r0 / dx, min (D(lags >= 2 & lags <= n / 4) ./ (6.88 * (lags(lags >= 2 & lags <= n / 4) * dx / r0) .^ (5/3))), ...
                  max (D(lags >= 2 & lags <= n / 4) ./ (6.88 * (lags(lags >= 2 & lags <= n / 4) * dx / r0) .^ (5/3)))));
  rw_save_figure (fig, output_dir, 'turbulence_structure_function');

  % A Gaussian beam of w0 = 5 cm over 2 km at Cn2 = 5e-15 (10 screens).
  n = 512; side = 0.6; lambda = 1e-6; L = 2000; paths = 40;
  F = RWGaussAperture (0.05, 0, 0, 1, RWBegin (side, lambda, n));
  [steps, P] = RWTurbulencePath (L, 5e-15, 10, 1, Inf, 0, F);
  vacuum = RWForvard (L, F);
  long = zeros (n);
  for path = 1:paths
    steps = RWTurbulencePath (L, 5e-15, 10, 1 + 100 * (path - 1), Inf, 0, F);
    G = RWSystem (steps, F);
    if (path == 1)
      short = G;
    end
    long += RWIntensity (0, G) / paths;
  end
  fig = rw_figure (1200, 420);
  panels = {short, 'one path: short exposure'; RWSubIntensity(long, F), sprintf('long exposure, %d paths', paths); ...
            vacuum, 'no turbulence'};
  for k = 1:3
    subplot (1, 3, k);
    [~, bar] = RWShow (panels{k, 1}, 'crop', 0.5);
    set (gca, 'xtick', -100:100:100);    % ticks 50 mm apart run into each other
    title (panels{k, 2});
    rw_series_labels (bar, k, 3);
  end
  rw_save_figure (fig, output_dir, 'turbulence_beam_spots', ...
                  sprintf ('Gaussian beam w_0 = 5 cm over %g km, C_n^2 = 5e-15: r_0 = %.1f cm, \\sigma_R^2 = %.2f', ...
                           L / 1000, 100 * P.r0, P.rytov));
end
