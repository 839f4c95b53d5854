function gallery_focus (output_dir)
  % A flat-top beam through a lens of f = 1 m, followed in spherical coordinates: the grid
  % shrinks with the converging beam, so the samples stay on the beam all the way. Two
  % pictures of the central cross-section against z: the approach on the scaled grid
  % (RWLensForvard), and the waist itself after RWConvert, where RWForvard steps through
  % the focus on the fine grid the beam arrived on.
  lambda = 1e-6; size = 0.02; n = 512; R = 5e-3; f = 1;
  F = RWCircAperture (R, 0, 0, RWBegin (size, lambda, n));

  % Approach: each row on its own grid of side size (f - z) / f; the beam keeps its width
  % in samples while diffraction rounds its edges. Drawn at the physical x of its samples,
  % in decades, as the intensity grows by (f / (f - z))^2.
  planes = linspace (0, 0.9, 161);
  x = linspace (-6e-3, 6e-3, 601);
  approach = zeros (numel (planes), numel (x));
  for k = 1:numel (planes)
    G = RWLensForvard (f, planes(k), F);
    I = RWIntensity (0, G);
    xs = ((0:n-1) - n / 2) * abs (G(1, end)) / n;
    approach(k, :) = interp1 (xs, I(n / 2 + 1, :), x, 'linear', 0);
  end
  fig = rw_figure (900, 640);
  imagesc (x * 1e3, planes, log10 (max (approach, 1e-2)));
  set (gca, 'ydir', 'normal');
  hold on;
  plot (R * (1 - planes / f) * 1e3, planes, '--w', -R * (1 - planes / f) * 1e3, planes, '--w', ...
        'linewidth', 1);
  hold off;
  bar = colorbar ();
  ylabel (bar, 'log_{10} intensity |F|^2 (0 before the lens)');
  xlabel ('x [mm]   (dashed: the geometric edge of the beam, \pm R (1 - z / f))');
  ylabel ('z behind the lens [m]');
  title ('a flat-top beam of R = 5 mm converging to the focus of f = 1 m, by RWLensForvard');
  rw_save_figure (fig, output_dir, 'focus_approach_spherical');

  % Through the waist: 0.1 m before the focus the grid is 2 mm wide; back in normal
  % coordinates, the caustic over +-0.1 m around the focus (Airy rings at the focus).
  delta = 0.1;
  near = RWConvert (RWLensForvard (f, f - delta, F));
  steps = linspace (0, 2 * delta, 161);
  middle = n / 2 + (-128:127);
  caustic = zeros (numel (steps), numel (middle));
  for k = 1:numel (steps)
    I = RWIntensity (0, RWForvard (steps(k), near));
    caustic(k, :) = I(n / 2 + 1, middle);
  end
  xs = (middle - 1 - n / 2) * near(1, end) / n;
  fig = rw_figure (900, 640);
  imagesc (xs * 1e6, (steps - delta) * 1e3, sqrt (caustic / max (caustic(:))));
  set (gca, 'ydir', 'normal');
  airy_radius = 1.22 * lambda * f / (2 * R);
  hold on;
  plot (R * (steps - delta) / f * 1e6, (steps - delta) * 1e3, '--w', ...
        -R * (steps - delta) / f * 1e6, (steps - delta) * 1e3, '--w', 'linewidth', 1);
  plot (airy_radius * 1e6 * [1 -1], [0 0], 'ow', 'markersize', 6);
  hold off;
  bar = colorbar ();
  ylabel (bar, 'amplitude |F| / peak (square root of the intensity)');
  xlabel (sprintf ('x [\\mum]   (dashed: geometric cone \\pm R z / f; circles: Airy zero 1.22 \\lambda f / D = %.0f \\mum)', ...
                   airy_radius * 1e6));
  ylabel ('z - f [mm]');
  title ('through the focus: RWConvert 0.1 m before it, then RWForvard on the 2 mm grid');
  rw_save_figure (fig, output_dir, 'focus_through_waist');
end
