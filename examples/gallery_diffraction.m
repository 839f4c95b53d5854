function gallery_diffraction (output_dir)
  % Diffraction with RWForvard: the Airy pattern in the focus of a lens behind a round
  % hole, Fresnel diffraction of the hole at decreasing Fresnel numbers, and the Talbot
  % carpet of a grating (self-images at multiples of 2 d^2 / lambda).
  lambda = 1e-6; size = 0.01; n = 512; R = 1e-3;
  hole = RWCircAperture (R, 0, 0, RWBegin (size, lambda, n));
  x = ((0:n-1) - n / 2) * size / n;                 % sample positions along a row

  % Far field: the focus of a lens of f = 1 m; first dark ring at 1.22 lambda f / (2 R).
  f = 1;
  focus = RWForvard (f, RWLens (f, 0, 0, hole));
  fig = rw_figure (1000, 440);
  subplot (1, 2, 2);
  I = RWIntensity (1, focus)(n / 2 + 1, :);
  v = 2 * pi * R * x / (lambda * f);
  airy = (2 * besselj (1, v) ./ v) .^ 2;
  airy(n / 2 + 1) = 1;
  inside = abs (x) <= 1.5e-3;
  rw_plot_against (x(inside) * 1e3, I(inside), airy(inside), 'RWForvard', 'Airy [2 J_1(v)/v]^2');
  set (gca, 'yscale', 'log', 'ylim', [1e-5 1e4], 'ytick', 10 .^ (-5:0));   % room for the legend
  first_zero = 1.22 * lambda * f / (2 * R);
  hold on;
  plot (first_zero * 1e3 * [1 1], [1e-5 1.5], ':k', 'displayname', '1.22 \lambda f / D');
  hold off;
  legend ('location', 'northeast');
  xlabel ('x [mm]');
  ylabel ('intensity / peak');
  title ('profile along x through the centre');
  subplot (1, 2, 1);
  RWShow (focus, 'log', 'crop', 0.3);
  rw_save_figure (fig, output_dir, 'diffraction_airy_log', ...
                  'Airy pattern in the focal plane of a lens f = 1 m behind a hole of D = 2 mm');

  % Near field: Fresnel numbers R^2 / (lambda z) = 6, 4, 3, 2, 1, and the intensity on
  % the axis against the Fresnel number, 4 sin^2 (pi N_F / 2) for a plane wave.
  fresnel_numbers = [6 4 3 2 1];
  fig = rw_figure (1000, 560);
  for k = 1:numel (fresnel_numbers)
    z = R ^ 2 / (lambda * fresnel_numbers(k));
    subplot (2, 3, k);
    [~, bar] = RWShow (RWForvard (z, hole), 'crop', 0.5);
    title (sprintf ('N_F = %d, z = %.3g m', fresnel_numbers(k), z));
    rw_series_labels (bar, k, 3);
  end
  subplot (2, 3, 6);
  numbers = linspace (0.5, 6.5, 61);
  on_axis = arrayfun (@(nf) RWIntensity (0, RWForvard (R ^ 2 / (lambda * nf), hole))(n / 2 + 1, n / 2 + 1), numbers);
  rw_plot_against (numbers, on_axis, 4 * sin (pi * numbers / 2) .^ 2, 'RWForvard', '4 sin^2(\pi N_F / 2)');
  set (gca, 'ylim', [0 6.8]);
  legend ('location', 'north', 'orientation', 'horizontal');
  xlabel ('Fresnel number N_F = R^2 / (\lambda z)');
  ylabel ('intensity on the axis');
  title ('on the axis');
  rw_save_figure (fig, output_dir, 'diffraction_fresnel_series', ...
                  'Fresnel diffraction of a round hole of 2 mm, \lambda = 1 \mum');

  % Talbot carpet: a binary grating of period d, the intensity along x over two Talbot
  % lengths; the grating reappears at 2 d^2 / lambda, shifted by d / 2 halfway.
  % Eight periods on the grid, 64 samples each; two periods are shown.
  m = 512; gsize = 0.002; d = gsize / 8;
  grating = RWMultIntensity (repmat (double (mod (0:m-1, m / 8) < m / 16), m, 1), ...
                             RWBegin (gsize, lambda, m));
  zT = 2 * d ^ 2 / lambda;
  steps = 160;
  shown = m / 2 + (-m / 8:m / 8 - 1);
  carpet = zeros (steps + 1, numel (shown));
  for k = 0:steps
    I = RWIntensity (0, RWForvard (2 * zT * k / steps, grating));
    carpet(k + 1, :) = I(m / 2 + 1, shown);
  end
  fig = rw_figure (900, 700);
  xs = (shown - 1 - m / 2) * gsize / m * 1e6;
  zs = 2 * zT * (0:steps) / steps * 1e3;
  imagesc (xs, zs, carpet);
  set (gca, 'ydir', 'normal', 'ytick', (0:4) * zT / 2 * 1e3);
  hold on;
  for k = 1:3
    plot (xs([1 end]), k * zT / 2 * 1e3 * [1 1], '--w', 'linewidth', 1);
  end
  hold off;
  bar = colorbar ();
  ylabel (bar, 'intensity |F|^2');
  xlabel ('x [\mum]');
  ylabel ('z [mm]   (dashed: z_T / 2, z_T, 3 z_T / 2)');
  title (sprintf ('Talbot carpet of a grating of period d = %g \\mum: self-images at z_T = 2 d^2 / \\lambda = %.4g mm', ...
                  d * 1e6, zT * 1e3));
  rw_save_figure (fig, output_dir, 'diffraction_talbot_carpet');
end
