function gallery_focal_window (output_dir)
  % The focal plane at a sampling of one's own: RWFocalPlane onto a window of a few Airy
  % rings, 128 x 128 samples from a 1024 x 1024 pupil, against RWForvard's focal plane
  % (RWLens, then f of free space on the pupil's own grid) and the closed form
  % [2 J1(v)/v]^2 with v = pi D r / (lambda f).
  lambda = 1e-6; side = 0.01; N = 1024; R = 1.25e-3; f = 1; n = 128;
  F = RWCircAperture (R, 0, 0, RWBegin (side, lambda, N));
  D = 2 * R;                                          % the elements' spacing side/N
  first_zero = 1.22 * lambda * f / D;
  window = 8 * first_zero;                            % four rings on either side
  zoom = RWFocalPlane (f, window, n, F);
  coarse = RWForvard (f, RWLens (f, 0, 0, F));

  fig = rw_figure (1000, 440);
  x = ((0:n-1) - n / 2) * window / n;
  I = abs (zoom(:, 1:n)) .^ 2;
  % The log axis before the panel with a colour bar: drawn after one, gnuplot warns that
  % it cannot confirm the linked axis of the bar.
  axes ('position', [0.58, 0.13, 0.38, 0.72]);
  r = x(n / 2 + 1:end);
  v = pi * D * r / (lambda * f);
  airy = (2 * besselj (1, v) ./ v) .^ 2;
  airy(1) = 1;
  floor_ = 1e-5;                                      % the axis starts there; nothing below it is drawn
  semilogy (r * 1e3, max (I(n / 2 + 1, n / 2 + 1:end) / I(n / 2 + 1, n / 2 + 1), floor_), '-', ...
            'displayname', sprintf ('RWFocalPlane, %d samples', n));
  hold on;
  semilogy (r * 1e3, max (airy, floor_), '--k', 'displayname', 'Airy [2 J_1(v)/v]^2');
  xs = (0:N/2-1) * side / N;
  Ic = abs (coarse(N / 2 + 1, N / 2 + 1:N)) .^ 2;
  keep = xs <= r(end) & mod (0:N/2-1, 4) == 0;       % every 4th sample, for legibility
  semilogy (xs(keep) * 1e3, max (Ic(keep) / Ic(1), floor_), 'o', 'markersize', 3, ...
            'displayname', sprintf ('RWForvard, the pupil''s grid (%d x %d)', N, N));
  semilogy (first_zero * 1e3 * [1 1], [floor_ 1], ':k', 'displayname', '1.22 \lambda f / D');
  hold off;
  set (gca, 'ylim', [floor_ 1e4], 'ytick', 10 .^ (-5:0));
  legend ('location', 'northeast');
  xlabel ('r [mm]');
  ylabel ('intensity / peak');
  title ('profile along x from the centre');
  axes ('position', [0.09, 0.13, 0.28, 0.72]);
  imagesc (x * 1e3, x * 1e3, log10 (max (I / max (I(:)), 1e-5)));
  axis image xy;
  bar = colorbar ();
  ylabel (bar, 'log_{10} intensity / peak');
  xlabel ('x [mm]');
  ylabel ('y [mm]');
  title (sprintf ('RWFocalPlane: %d x %d, %.1f \\mum apart', n, n, window / n * 1e6));

  rw_save_figure (fig, output_dir, 'focal_window_airy', ...
                  sprintf ('the focus of f = 1 m behind a hole of D = 2.5 mm on a window of its own (from N = %d)', N));
end
