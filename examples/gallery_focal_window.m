function gallery_focal_window (output_dir)
  % The focal plane at a sampling of one's own: RWLens, then RWForward over the focal
  % length onto a window of a few Airy rings, 128 x 128 samples from a 1024 x 1024 pupil,
  % against RWForvard's focal plane (on the pupil's own grid) and the closed form
  % [2 J1(v)/v]^2 with v = pi D r / (lambda f).
  lambda = 1e-6; side = 0.01; N = 1024; R = 1.25e-3; f = 1; n = 128;
  F = RWLens (f, 0, 0, RWCircAperture (R, 0, 0, RWBegin (side, lambda, N)));
  % RWForward reads the pupil on cells of side / (N - 1): the disc's diameter on them.
  D = 2 * sqrt (nnz (F(:, 1:N)) * (side / (N - 1)) ^ 2 / pi);
  first_zero = 1.22 * lambda * f / D;
  window = 8 * first_zero;                            % four rings on either side
  zoom = RWForward (f, window, n, F);
  coarse = RWForvard (f, F);

  fig = rw_figure (1000, 440);
  x = ((0:n-1) - n / 2) * window / (n - 1);
  I = abs (zoom(:, 1:n)) .^ 2;
  % The log-scaled profile is drawn first: drawn after the colour bar, gnuplot warns that
  % it "could not confirm linked axis inverse mapping function".
  subplot (1, 2, 2);
  r = x(n / 2 + 1:end);
  v = pi * D * r / (lambda * f);
  airy = (2 * besselj (1, v) ./ v) .^ 2;
  airy(1) = 1;
  semilogy (r * 1e3, I(n / 2 + 1, n / 2 + 1:end) / I(n / 2 + 1, n / 2 + 1), '-', ...
            'displayname', sprintf ('RWForward, %d samples', n));
  hold on;
  semilogy (r * 1e3, airy, '--k', 'displayname', 'Airy [2 J_1(v)/v]^2');
  xs = (0:N/2-1) * side / N;
  Ic = abs (coarse(N / 2 + 1, N / 2 + 1:N)) .^ 2;
  keep = xs <= r(end) & mod (0:N/2-1, 4) == 0;       % every 4th sample, for legibility
  semilogy (xs(keep) * 1e3, Ic(keep) / Ic(1), 'o', 'markersize', 3, ...
            'displayname', sprintf ('RWForvard, the pupil''s grid (%d x %d)', N, N));
  plot (first_zero * 1e3 * [1 1], [1e-5 1], ':k', 'displayname', '1.22 \lambda f / D');
  hold off;
  set (gca, 'ylim', [1e-5 1e4], 'ytick', 10 .^ (-5:0));
  legend ('location', 'northeast');
  xlabel ('r [mm]');
  ylabel ('intensity / peak');
  title ('profile along x from the centre');

  subplot (1, 2, 1);
  imagesc (x * 1e3, x * 1e3, log10 (max (I / max (I(:)), 1e-5)));
  axis image xy;
  bar = colorbar ();
  title (bar, 'log_{10} intensity / peak');
  xlabel ('x [mm]');
  ylabel ('y [mm]');
  title (sprintf ('RWForward, %d^2 samples %.0f \\mum apart', n, window / (n - 1) * 1e6));

  rw_save_figure (fig, output_dir, 'focal_window_airy', ...
                  sprintf ('the focus of f = 1 m behind a hole of D = 2.5 mm on a window of its own (from N = %d)', N));
end
