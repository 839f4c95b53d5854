% RWForvard against the vectorised Octave script a user writes for the same propagation
% (fft2, fftshift, exp of the transfer function, ifft2), side by side in one run.
%   octave bench_forvard.m MEX_DIR
% Prints median times after a warm-up call, their ratio with Octave's FFT on one thread
% and on its default thread count, the first-call time of the plug-in (loading and
% planning included) and the peak memory of each beyond its input, in fields (16 N^2 bytes).
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # script_forvard, bench_median_time
default_threads = fftw ('threads');
z = 0.5;
printf ('%6s %9s %9s %9s %7s | %9s %7s | %9s | %8s %8s\n', 'N', 'RWForvard', 'script_1t', ...
        'ratio_1t', '', 'script_dt', 'ratio', 'first', 'mem_rw', 'mem_scr');
for n = [256 512 1024 2048]
  [x, y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = exp (-(x .^ 2 + y .^ 2) / 0.001 ^ 2) .* exp (1i * 2 * pi * rand (n));
  F(1:3, end) = [0.01; 1e-6; n];
  repeats = max (3, round (2 ^ 22 / n ^ 2));

  % The plug-in's FFTW plans take the thread count of the FFTW library it shares with
  % Octave; make them (on the first call) with one thread, as designed.
  fftw ('threads', 1);
  clear RWForvard;
  tic; G = RWForvard (z, F); first = toc;
  fftw ('threads', default_threads);
  t_rw = bench_median_time (@() RWForvard (z, F), repeats);

  fftw ('threads', 1);
  script_forvard (z, F);
  t_1 = bench_median_time (@() script_forvard (z, F), repeats);
  fftw ('threads', default_threads);
  script_forvard (z, F);
  t_d = bench_median_time (@() script_forvard (z, F), repeats);

  mem_rw = bench_peak_fields (@() RWForvard (z, F), n);
  mem_scr = bench_peak_fields (@() script_forvard (z, F), n);
  printf ('%6d %9.4f %9.4f %9.2f %7s | %9.4f %7.2f | %9.4f | %8.2f %8.2f\n', n, t_rw, t_1, ...
          t_rw / t_1, '', t_d, t_rw / t_d, first, mem_rw, mem_scr);
  fflush (stdout);
end
printf (['times in s (median); ratio_1t against the script with fftw(''threads'', 1), ratio ' ...
         'against %d threads;\nfirst: first call after loading; mem: peak beyond the input, ' ...
         'output included, in fields.\n'], default_threads);
