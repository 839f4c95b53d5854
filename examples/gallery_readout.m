function gallery_readout (output_dir)
  % Read-out and resampling: the wrapped phase of a strong lens next to its unwrapped
  % map and a cut through both beside the lens's closed-form phase, and a field resampled
  % onto a new grid (shifted, turned, magnified).
  size = 0.01; lambda = 1e-6; n = 256; f = 2;
  F = RWLens (f, 0, 0, RWBegin (size, lambda, n));
  wrapped = RWPhase (F);
  unwrapped = RWPhaseUnwrap (1, wrapped);
  x = ((0:n-1) - n / 2) * size / n;
  fig = rw_figure (1000, 440);
  subplot (1, 3, 1);
  RWShow (F, 'phase');
  title ('RWPhase:\nwrapped to (-\pi, \pi]');
  subplot (1, 3, 2);
  h = RWShow (F, 'phase');
  set (h, 'cdata', unwrapped);
  ylabel ('');
  set (gca, 'clim', [min(unwrapped(:)), max(unwrapped(:))]);
  title ('RWPhaseUnwrap of it');
  subplot (1, 3, 3);
  centre = n / 2 + 1;
  lens = -pi * x .^ 2 / (lambda * f);               % thin lens, phase zero on the axis
  cut = unwrapped(centre, :) - unwrapped(centre, centre);
  plot (x * 1e3, wrapped(centre, :), '-', 'color', [0.6 0.6 0.6], 'linewidth', 1, 'displayname', 'wrapped');
  hold on;
  rw_plot_against (x * 1e3, cut, lens, 'unwrapped', '-\pi x^2 / (\lambda f)');
  lowest = min (min (cut), min (lens));
  set (gca, 'ylim', [lowest, 4 - 0.5 * lowest]);    % room for the legend above the curves
  legend ('location', 'north');
  xlabel ('x [mm]');
  title ('phase [rad] along x through the centre');
  rw_save_figure (fig, output_dir, 'readout_wrapped_unwrapped_phase', ...
                  'phase of a lens f = 2 m on a 10 mm grid, \lambda = 1 \mum');

  G = RWRectAperture (0.004, 0.001, 0, 0, 0, RWGaussAperture (0.003, 0, 0, 1, RWBegin (0.01, 1e-6, 128)));
  H = RWInterpol (0.01, 256, 0.001, -0.001, 30, 1.5, G);
  fig = rw_figure (1000, 440);
  subplot (1, 2, 1);
  RWShow (G);
  title ('a Gaussian cut by a 4 x 1 mm\nrectangle, N = 128');
  subplot (1, 2, 2);
  RWShow (H);
  title ('RWInterpol: moved by (1, -1) mm,\nturned 30{\circ}, magnified 1.5, N = 256');
  rw_save_figure (fig, output_dir, 'readout_resampled_field');
end
