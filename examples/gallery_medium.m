function gallery_medium (output_dir)
  % A Gaussian beam launched off axis into a parabolic GRIN medium swings about the axis
  % (intensity along x through the centre, one line per short RWSteps run, against z),
  % beside the paraxial ray x0 cos(2 pi z / period); and the reflectance of a quarter-wave
  % MgF2 coating on glass against wavelength (RWReflectMultilayer in a loop) beside the
  % closed form of a single layer.
  n = 128; size = 2e-3; lambda = 1e-6;
  spacing = size / (n - 1);                 % the grid spacing RWSteps works with
  [x, y] = meshgrid (((0:n-1) - n / 2) * spacing);
  g = 200;                                  % n(r) = n0 - g r^2
  index = 1 + 1e-4 - g * (x .^ 2 + y .^ 2);
  x_shift = 2.5e-4;
  F = RWGaussAperture (1.5e-4, x_shift, 0, 1, RWBegin (size, lambda, n));
  period = 2 * pi / sqrt (2 * g);           % a paraxial ray: x'' = -2 g x
  slices = 160;
  cut = zeros (slices + 1, n);
  I = RWIntensity (0, F);
  cut(1, :) = I(n / 2 + 1, :);
  for s = 1:slices
    F = RWSteps (period / 80 / 4, 4, index, F);   % two periods in all
    I = RWIntensity (0, F);
    cut(s + 1, :) = I(n / 2 + 1, :);
  end
  z = (0:slices) * period / 80;
  xs = ((0:n-1) - n / 2) * spacing;
  % The aperture sits x_shift / (size / n) samples off the centre, on RWSteps' spacing.
  x0 = x_shift / (size / n) * spacing;
  fig = rw_figure (900, 640);
  imagesc (xs * 1e3, z * 1e3, cut);
  set (gca, 'ydir', 'normal');
  hold on;
  plot (x0 * cos (2 * pi * z / period) * 1e3, z * 1e3, '--w', 'linewidth', 1.5);
  hold off;
  bar = colorbar ();
  ylabel (bar, 'intensity |F|^2');
  xlabel ('x [mm]   (dashed: the paraxial ray x_0 cos(2\pi z / P))');
  ylabel ('z [mm]');
  title (sprintf ('Gaussian beam in a GRIN medium n = n_0 - %g r^2 (r in m): period P = 2\\pi/sqrt(2g) = %.0f mm', ...
                  g, period * 1e3));
  rw_save_figure (fig, output_dir, 'medium_grin_swing');

  % The coating: a quarter-wave layer of MgF2 (1.38) on glass (1.52) for 550 nm.
  n0 = 1; ns = 1.52; n1 = 1.38;
  design = 5.5e-7;
  thickness = design / (4 * n1);
  wavelengths = linspace (4e-7, 8e-7, 161);
  reflectance = zeros (1, numel (wavelengths));
  for k = 1:numel (wavelengths)
    G = RWReflectMultilayer (0, n0, ns, n1, thickness, 0, RWBegin (0.01, wavelengths(k), 8));
    reflectance(k) = abs (G(1, 1)) ^ 2;
  end
  % One layer at normal incidence: r = (r01 + r1s e^(-2i delta)) / (1 + r01 r1s e^(-2i delta)).
  r01 = (n0 - n1) / (n0 + n1);
  r1s = (n1 - ns) / (n1 + ns);
  phase = exp (-2i * 2 * pi * n1 * thickness ./ wavelengths);
  closed_form = abs ((r01 + r1s * phase) ./ (1 + r01 * r1s * phase)) .^ 2;
  fig = rw_figure (900, 520);
  rw_plot_against (wavelengths * 1e9, reflectance * 100, closed_form * 100, ...
                   'RWReflectMultilayer', 'single layer, closed form');
  hold on;
  bare = ((n0 - ns) / (n0 + ns)) ^ 2;
  plot (wavelengths([1 end]) * 1e9, bare * 100 * [1 1], ':k', 'displayname', 'bare glass');
  plot (design * 1e9, ((n0 * ns - n1 ^ 2) / (n0 * ns + n1 ^ 2)) ^ 2 * 100, 'ok', ...
        'displayname', 'minimum ((n_0 n_s - n_1^2) / (n_0 n_s + n_1^2))^2');
  hold off;
  legend ('location', 'north');
  set (gca, 'ylim', [0 6]);
  xlabel ('wavelength [nm]');
  ylabel ('reflectance [%]');
  title ('quarter-wave MgF_2 layer (n = 1.38, 99.6 nm) on glass (n = 1.52), normal incidence');
  rw_save_figure (fig, output_dir, 'medium_coating_reflectance');
end
