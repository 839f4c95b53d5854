% The propagation commands against the vectorised Octave script a user writes for the same
% job, side by side in one run, for N = 128 to 2048: RWForvard and RWLensForvard against
% fft2, the centred transfer function (exp) and ifft2; RWFresnel and RWLensFresnel against
% a sampled Fresnel kernel convolved by fft2 on a grid zero-padded to 2N; RWForward (n = N)
% against the direct Fresnel integral as two matrix products, A * S * A.'; RWSteps (one
% step) against the same ADI step with sparse tridiagonal solves (\); RWFieldFFT against
% fftshift of Octave's transform (ifft2, the positive exponent, times N). The lens commands
% are measured before the focus (f = 1, z = 0.5; the script computes the same effective
% distance and scale). Times are medians of alternating calls after one warm-up call of
% each, Octave's FFT on its default thread count, the plug-ins on one; a case whose slower
% call takes more than a few seconds is not run at larger N (RWForward). The difference is
% |command - script| / |script| over the grid (over its central half for RWSteps, whose
% absorbing edge layer the script leaves out): both do the same job, up to the cell
% integration of the kernels and 2 pi written as 6.283185308 in the constant phase.
% Writes results/propagators.csv and propagators.png beside this folder.
%
%   octave bench_propagators.m MEX_DIR [N ...]
1;

function [z_eff, m] = spherical_distance (f, z, F)
  % The scaled distance and grid scale of a field in normal coordinates and a lens f.
  size = F(1, end); lambda = F(2, end);
  R = size * size * 1e7 / lambda;          # the radius standing for a flat wavefront
  f_eff = R * f / (R + f);
  z_eff = f_eff * z / (f_eff - z);
  m = (f_eff - z) / f_eff;
end

function G = script_lens_forvard (f, z, F)
  n = rows (F);
  [z_eff, m] = spherical_distance (f, z, F);
  G = script_spectral_step (z_eff, F(:, 1:n), F(1, end), F(2, end)) / m;
  if (z_eff < 0)
    G = rot90 (G, 2);
  end
end

function G = script_fresnel_convolution (z, S, size, lambda)
  n = rows (S);
  dx = size / (n - 1);
  [X, Y] = meshgrid ((-n:n-1) * dx);
  h = exp (1i * pi / (lambda * z) * (X .^ 2 + Y .^ 2)) * (dx ^ 2 / (1i * lambda * z));
  G = ifft2 (fft2 (S, 2 * n, 2 * n) .* fft2 (ifftshift (h)));
  G = G(1:n, 1:n) * exp (2i * pi * z / lambda);
end

function G = script_fresnel (z, F)
  n = rows (F);
  G = script_fresnel_convolution (z, F(:, 1:n), F(1, end), F(2, end));
end

function G = script_lens_fresnel (f, z, F)
  n = rows (F);
  [z_eff, m] = spherical_distance (f, z, F);
  G = script_fresnel_convolution (z_eff, F(:, 1:n), F(1, end), F(2, end)) / m;
end

function G = script_forward (z, new_size, new_n, F)
  n = rows (F); size = F(1, end); lambda = F(2, end);
  dx = size / (n - 1);
  x_in = ((0:n-1) - floor (n / 2)) * dx;
  x_out = ((0:new_n-1) - floor (new_n / 2)) * new_size / (new_n - 1);
  A = exp (1i * pi / (lambda * z) * (x_out.' - x_in) .^ 2) * dx;
  G = A * F(:, 1:n) * A.' / (1i * lambda * z);
end

function V = implicit_half_step (V, g, A, q)
  % Lines are the columns of V: implicit along them, explicit across them.
  n = rows (V);
  across = [V(:, 2:end), zeros(n, 1)] - 2 * V + [zeros(n, 1), V(:, 1:end-1)];
  rhs = 1i * A * V - across / q;
  coupling = ones (n, n) / q;
  coupling(end, :) = 0;                    # no coupling from one line to the next
  T = spdiags ([coupling(:), -2 / q + 1i * g(:), circshift(coupling(:), 1)], [-1 0 1], n ^ 2, n ^ 2);
  V = reshape (T \ rhs(:), n, n);
end

function G = script_steps (dz, index, F)
  n = rows (F); size = F(1, end); lambda = F(2, end);
  k = 2 * pi / lambda;
  A = 4 * k / dz;
  q = (size / (n - 1)) ^ 2;
  E = exp (1i * k * (real (index) - 1) * dz / 4);  # phase of dz: dz/4, dz/2, dz/4
  g = A - k * imag (index);
  G = F(:, 1:n) .* E;
  G = implicit_half_step (G.', g.', A, q).';   # rows are the lines
  G = G .* E .^ 2;
  G = implicit_half_step (G, g, A, q);         # columns are the lines
  G = G .* E;
end

function d = relative_difference (A, B)
  d = norm (A(:) - B(:)) / norm (B(:));
end

args = argv ();
addpath (args{1});
here = fileparts (mfilename ('fullpath'));
addpath (fullfile (here, 'helpers'));
bench_dir = fileparts (here);

sizes = [128 256 512 1024 2048];
if (numel (args) > 1)                 # other sizes: octave bench_propagators.m MEX_DIR N ...
  sizes = str2double (args(2:end))(:).';
end
z = 1; f = 1; z_lens = 0.5; dz = 0.01;
stop_after = 3;           # s: a case whose slower call took longer is not run at larger N
budget = 8;               # s of timed calls per case and N, 3 to 9 alternating pairs

names = {'RWForvard', 'RWLensForvard', 'RWFresnel', 'RWLensFresnel', 'RWForward', ...
         'RWSteps', 'RWFieldFFT'};
scripts = {'fft2 transfer function', 'fft2 transfer function (scaled grid)', ...
           'fft2 convolution on 2N x 2N', 'fft2 convolution on 2N x 2N (scaled grid)', ...
           'matrix products A*S*A.''', 'ADI with sparse \ solves', 'fftshift(ifft2(S))*N'};
stopped = false (1, numel (names));
results = zeros (0, 6);     # case, N, command s, script s, diff, repeats

default_threads = fftw ('threads');
printf ('Octave %s; scripts: fftw threads %d; plug-ins: one thread\n', version (), ...
        default_threads);
printf ('%-14s %6s %10s %10s %8s %9s %4s   %s\n', 'command', 'N', 'command s', ...
        'script s', 'ratio', 'diff', 'reps', 'script');
for n = sizes
  [x, y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  r2 = x .^ 2 + y .^ 2;
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = exp (-r2 / 0.001 ^ 2 + 1i * pi * r2 / (1e-6 * 5));   # diverging Gaussian
  F(1:3, end) = [0.01; 1e-6; n];
  index = 1 + 1e-4 * exp (-r2 / 0.002 ^ 2);                        # a weak GRIN bump
  centre = round (n / 4) + 1 : round (3 * n / 4);

  cases = {
    @() RWForvard (z, F),              @() script_forvard (z, F)
    @() RWLensForvard (f, z_lens, F),  @() script_lens_forvard (f, z_lens, F)
    @() RWFresnel (z, F),              @() script_fresnel (z, F)
    @() RWLensFresnel (f, z_lens, F),  @() script_lens_fresnel (f, z_lens, F)
    @() RWForward (z, 0.01, n, F),     @() script_forward (z, 0.01, n, F)
    @() RWSteps (dz, 1, index, F),     @() script_steps (dz, index, F)
    @() RWFieldFFT (1, F),             @() fftshift (ifft2 (F(:, 1:n))) * n
  };
  for c = 1:numel (names)
    if (stopped(c))
      continue;
    end
    % Warm-up calls, whose answers are compared. The plug-ins' FFTW plans take the thread
    % count of the FFTW library that Octave shares with them, so they are made (on the
    % first call of a size) with one thread, as designed; the script keeps Octave's default.
    fftw ('threads', 1);
    tic; A = cases{c, 1} (); t_a = toc;
    fftw ('threads', default_threads);
    tic; B = cases{c, 2} (); t_b = toc;
    A = A(:, 1:n);
    if (strcmp (names{c}, 'RWSteps'))
      diff = relative_difference (A(centre, centre), B(centre, centre));
    else
      diff = relative_difference (A, B);
    end
    clear A B;
    repeats = min (9, max (3, floor (budget / (t_a + t_b))));
    if (t_a + t_b > 2 * stop_after)
      repeats = 1;
    end
    [t_rw, t_script] = bench_paired_times (cases{c, 1}, cases{c, 2}, repeats, false);
    printf ('%-14s %6d %10.4f %10.4f %8.3f %9.1e %4d   %s\n', names{c}, n, t_rw, t_script, ...
            t_rw / t_script, diff, repeats, scripts{c});
    fflush (stdout);
    results(end + 1, :) = [c, n, t_rw, t_script, diff, repeats];
    stopped(c) = max (t_rw, t_script) > stop_after;
  end
end
printf ('times in s: medians of alternating calls after a warm-up call; ratio = command / script\n');

% The data file: one line per case and N (no field holds a comma).
results_dir = fullfile (bench_dir, 'results');
if (! exist (results_dir, 'dir'))
  mkdir (results_dir);
end
fid = fopen (fullfile (results_dir, 'propagators.csv'), 'w');
fprintf (fid, 'command,script,N,command_s,script_s,ratio,difference,repeats\n');
for k = 1:rows (results)
  c = results(k, 1);
  fprintf (fid, '%s,%s,%d,%.6g,%.6g,%.4f,%.2g,%d\n', names{c}, scripts{c}, ...
           results(k, 2), results(k, 3), results(k, 4), results(k, 3) / results(k, 4), ...
           results(k, 5), results(k, 6));
end
fclose (fid);

% The plot: time against N, log-log, in two panels (spectral commands; convolution, direct
% integration and finite differences); the command solid, its script dashed, same colour.
warning ('off', 'Octave:gnuplot-graphics');
graphics_toolkit gnuplot;
h = figure ('visible', 'off', 'position', [0 0 1400 620]);
colours = lines (numel (names));
markers = 'osd^vp*';
panels = {[1 2 7], 'spectral method and field transform'; ...
          [3 4 5 6], 'convolution, direct integration, finite differences'};
for p = 1:rows (panels)
  subplot (1, 2, p);
  for c = panels{p, 1}
    rows_c = results(:, 1) == c;
    N_c = results(rows_c, 2);
    loglog (N_c, results(rows_c, 3), ['-' markers(c)], 'color', colours(c, :), ...
            'linewidth', 2, 'displayname', names{c});
    hold on;
    loglog (N_c, results(rows_c, 4), ['--' markers(c)], 'color', colours(c, :), ...
            'linewidth', 1.5, 'displayname', [names{c} ' script']);
  end
  hold off;
  grid on;
  set (gca, 'xtick', sizes, 'xticklabel', arrayfun (@num2str, sizes, 'uniformoutput', false));
  xlim ([min(sizes) / 1.2, max(sizes) * 1.2]);
  xlabel ('N (grid of N x N samples)');
  ylabel ('time per call [s]');
  title (panels{p, 2});
  legend ('location', 'northwest');
end
print (h, '-dpng', '-r100', fullfile (bench_dir, 'propagators.png'));
close (h);
printf ('wrote %s and %s\n', fullfile (results_dir, 'propagators.csv'), ...
        fullfile (bench_dir, 'propagators.png'));
