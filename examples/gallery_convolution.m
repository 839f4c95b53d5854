function gallery_convolution (output_dir)
  % Convolution and direct integration: a Fresnel-number series of a square aperture
  % with RWFresnel beside the closed form in Fresnel integrals, and the far-field Airy
  % pattern of a round hole with RWForward onto a wider grid (first dark ring at
  % 1.22 lambda z / D).
  lambda = 1e-6; size = 0.008; n = 256; a = 1e-3;
  square = RWRectAperture (2 * a, 2 * a, 0, 0, 0, RWBegin (size, lambda, n));
  % RWFresnel takes the spacing as size / (N - 1); the aperture's edge lies half a cell
  % beyond its last open sample.
  spacing = size / (n - 1);
  open_half = (nnz (square(n / 2 + 1, 1:n)) - 1) / 2;
  a_grid = (open_half + 0.5) * spacing;
  x = ((0:n-1) - n / 2) * spacing;
  fresnel_numbers = [8 4 2 1];                 % a^2 / (lambda z)
  fig = rw_figure (1000, 540);
  for k = 1:numel (fresnel_numbers)
    z = a ^ 2 / (lambda * fresnel_numbers(k));
    F = RWFresnel (z, square);
    subplot (2, 4, k);
    [~, bar] = RWShow (F, 'crop', 0.5);
    title (sprintf ('N_F = %d, z = %.3g m', fresnel_numbers(k), z));
    rw_series_labels (bar, k, 4);
    subplot (2, 4, 4 + k);
    % Plane wave through a square: I = |E(u2) - E(u1)|^2 |E(v2) - E(v1)|^2 / 4 with
    % E(u) = C(u) + i S(u) and u = sqrt(2 / (lambda z)) (+-a - x).
    s = sqrt (2 / (lambda * z));
    across = abs (fresnel_e (s * (a_grid - x)) - fresnel_e (-s * (a_grid + x))) .^ 2;
    along = abs (fresnel_e (s * a_grid) - fresnel_e (-s * a_grid)) ^ 2;
    shown = abs (x) <= 2e-3;
    I = RWIntensity (0, F)(n / 2 + 1, :);
    rw_plot_against (x(shown) * 1e3, I(shown), across(shown) * along / 4, 'RWFresnel', 'closed form');
    set (gca, 'ylim', [0 2.7]);
    xlabel ('x [mm]');
    if (k == 1)
      ylabel ('intensity |F|^2 at y = 0');
    else
      legend ('off');
    end
  end
  rw_save_figure (fig, output_dir, 'convolution_fresnel_series', ...
                  'Fresnel diffraction of a square of 2 mm by RWFresnel, \lambda = 1 \mum');

  % Far field of a hole of D = 1 mm at z = 2 m, integrated directly onto a 20 mm grid.
  D = 0.001; z = 2; n_in = 128; size_in = 0.004; n_out = 200; size_out = 0.02;
  hole = RWCircAperture (D / 2, 0, 0, RWBegin (size_in, lambda, n_in));
  far = RWForward (z, size_out, n_out, hole);
  fig = rw_figure (1000, 440);
  subplot (1, 2, 2);
  xo = ((0:n_out-1) - n_out / 2) * size_out / (n_out - 1);   % RWForward's spacing
  % The sampled hole, as a disc of the same area on RWForward's input spacing.
  D_grid = 2 * sqrt (nnz (hole(:, 1:n_in)) / pi) * size_in / (n_in - 1);
  v = pi * D_grid * xo / (lambda * z);
  airy = (2 * besselj (1, v) ./ v) .^ 2;
  airy(n_out / 2 + 1) = 1;
  I = RWIntensity (1, far)(n_out / 2 + 1, :);
  rw_plot_against (xo * 1e3, I, airy, 'RWForward', 'Airy [2 J_1(v)/v]^2');
  set (gca, 'yscale', 'log', 'ylim', [1e-5 1e4], 'ytick', 10 .^ (-5:0), 'xlim', [-10 10]);   % room for the legend
  hold on;
  plot (1.22 * lambda * z / D_grid * 1e3 * [1 1], [1e-5 1.5], ':k', 'displayname', '1.22 \lambda z / D');
  hold off;
  legend ('location', 'northeast');
  xlabel ('x [mm]');
  ylabel ('intensity / peak');
  title ('profile along x through the centre');
  subplot (1, 2, 1);
  RWShow (far, 'log', 'decades', 5);
  rw_save_figure (fig, output_dir, 'convolution_far_field_airy', ...
                  'Far field of a hole of D = 1 mm at z = 2 m by RWForward, from a 4 mm grid onto 20 mm');
end

function E = fresnel_e (u)
  % C(u) + i S(u) = integral from 0 to u of exp(i pi t^2 / 2), by the trapezoidal rule on
  % a fine grid (odd in u).
  t = linspace (0, max (abs (u(:))) + 1, 400001);
  table = cumtrapz (t, exp (1i * pi * t .^ 2 / 2));
  E = sign (u) .* interp1 (t, table, abs (u));
end
