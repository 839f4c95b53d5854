% Threads inside a call, end to end in Octave (host boundary included): the thread
% scaling of each threaded propagation command at RAYWRIGHT_THREADS = 1, 2, 4, 8 and all
% cores for N = 512 to 4096; the ratios of the speed goals, each pair of calls
% alternating, Octave's FFT on its default thread count and the plug-ins on theirs
% (RWForvard and RWLensForvard against the transfer-function script, RWFieldFFT against
% fftshift(ifft2(...))*N, the convolution and direct-integration commands and one RWSteps
% step against RWForvard); peak memory beyond the input at N = 2048, output included, in
% fields (16 N^2 bytes). Times are medians, with the range (min-max) of the scaling runs.
% Small fields: bench/compare_small_fields.sh (two builds, alternating processes).
%
%   octave bench_threads_end_to_end.m MEX_DIR [N ...]
1;

function set_threads (t)
  if (isempty (t))
    unsetenv ('RAYWRIGHT_THREADS');
  else
    setenv ('RAYWRIGHT_THREADS', num2str (t));
  end
end

function F = test_field (n)
  [x, y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = exp (-(x .^ 2 + y .^ 2) / 0.002 ^ 2) .* exp (1i * 2 * pi * x / 0.003);
  F(1:3, end) = [0.01; 1e-6; n];
end

function G = script_lens_forvard (f, z, F)
  n = rows (F); size = F(1, end); lambda = F(2, end);
  R = size * size * 1e7 / lambda;
  f_eff = R * f / (R + f);
  z_eff = f_eff * z / (f_eff - z);
  G = script_spectral_step (z_eff, F(:, 1:n), size, lambda) / ((f_eff - z) / f_eff);
end

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));
sizes = [512 1024 2048 4096];
if (numel (args) > 1)
  sizes = cellfun (@str2double, args(2:end))(:)';
end
cores = nproc ();
counts = unique ([1 2 4 8 cores]);
octave_threads = fftw ('threads');

commands = {
  'RWForvard',      @(F, n, idx) RWForvard (0.5, F)
  'RWLensForvard',  @(F, n, idx) RWLensForvard (1, 0.5, F)
  'RWFieldFFT',     @(F, n, idx) RWFieldFFT (1, F)
  'RWFresnel',      @(F, n, idx) RWFresnel (0.5, F)
  'RWLensFresnel',  @(F, n, idx) RWLensFresnel (1, 0.5, F)
  'RWForward n=N',  @(F, n, idx) RWForward (0.5, 0.01, n, F)
  'RWSteps 1 step', @(F, n, idx) RWSteps (1e-3, 1, idx, F)
};

printf ('Thread scaling, end to end (s, median [min-max] of alternating rounds; speed-up over 1 thread)\n');
printf ('%-15s %5s', 'command', 'N');
printf (' | %2d thr [range]           ', counts);
printf (' | speed-up'); printf (' %5d', counts(2:end)); printf ('\n');
for n = sizes
  F = test_field (n);
  idx = complex (1.0001 * ones (n), -1e-4);
  rounds = 5 - (n >= 2048) * 2;
  for c = 1:rows (commands)
    fn = commands{c, 2};
    times = zeros (rounds, numel (counts));
    for k = 1:numel (counts)          # warm-up: plug-in, plans, pool
      set_threads (counts(k)); out = fn (F, n, idx);
    end
    for r = 1:rounds
      for k = 1:numel (counts)
        set_threads (counts(k));
        tic; out = fn (F, n, idx); times(r, k) = toc;
      end
    end
    m = median (times, 1);
    printf ('%-15s %5d', commands{c, 1}, n);
    printf (' | %7.4f [%7.4f-%7.4f]', [m; min(times, [], 1); max(times, [], 1)]);
    printf (' |        '); printf (' %5.2f', m(1) ./ m(2:end)); printf ('\n');
    fflush (stdout);
  end
end
set_threads ([]);

printf ('\nSpeed goals: ratios of medians of alternating calls; plug-ins on their default threads (%d), Octave FFT on %d\n', ...
        min (cores, 16), octave_threads);
printf ('%-34s %5s %10s %10s %7s\n', 'command / reference', 'N', 'command s', 'ref s', 'ratio');
for n = sizes(sizes >= 1024)
  F = test_field (n);
  idx = complex (1.0001 * ones (n), -1e-4);
  S = F(:, 1:n);
  repeats = 7 - 2 * (n >= 2048);
  goals = {
    'RWForvard / transfer-function script', @() RWForvard (0.5, F), @() script_forvard (0.5, F)
    'RWLensForvard / the same script', @() RWLensForvard (1, 0.5, F), @() script_lens_forvard (1, 0.5, F)
    'RWFieldFFT / fftshift(ifft2(.))*N', @() RWFieldFFT (1, F), @() fftshift (ifft2 (S)) * n
    'RWFresnel / RWForvard', @() RWFresnel (0.5, F), @() RWForvard (0.5, F)
    'RWLensFresnel / RWForvard', @() RWLensFresnel (1, 0.5, F), @() RWForvard (0.5, F)
    'RWForward n=N / RWForvard', @() RWForward (0.5, 0.01, n, F), @() RWForvard (0.5, F)
    'RWSteps 1 step / RWForvard', @() RWSteps (1e-3, 1, idx, F), @() RWForvard (0.5, F)
  };
  for g = 1:rows (goals)
    [ta, tb] = bench_paired_times (goals{g, 2}, goals{g, 3}, repeats);
    printf ('%-34s %5d %10.4f %10.4f %7.2f\n', goals{g, 1}, n, ta, tb, ta / tb);
    fflush (stdout);
  end
end

n = 2048;
F = test_field (n);
real_n = 1.0001 * ones (n);
complex_n = complex (real_n, -1e-4);
real_field = real (F);
printf ('\nPeak memory beyond the input at N = %d, output included (fields of 16 N^2 bytes), default threads\n', n);
memory = {
  'RWForvard', @() RWForvard (0.5, F)
  'RWLensForvard', @() RWLensForvard (1, 0.5, F)
  'RWFresnel', @() RWFresnel (0.5, F)
  'RWSteps 3 steps, real n', @() RWSteps (1e-3, 3, real_n, F)
  'RWSteps 3 steps, complex n', @() RWSteps (1e-3, 3, complex_n, F)
  'RWForvard of a real field', @() RWForvard (0.5, real_field)
  'RWSteps 3 steps, real field and n', @() RWSteps (1e-3, 3, real_n, real_field)
};
for k = 1:rows (memory)
  out = memory{k, 2} ();
  clear out;
  printf ('%-28s %6.2f\n', memory{k, 1}, bench_peak_fields (memory{k, 2}, n));
end
