% RWForvard next to Octave's own FFT, both on their default threads, Octave's FFT with the
% measure planner (fftw('planner', 'measure')): RWForvard against Octave's bare transform
% pair ifft2(fft2(U)) on the same samples, and RWForvard alone against RWForvard called
% alternately with Octave's fft2 (only RWForvard timed), medians over rounds in one run;
% then the minor page faults of the process per RWForvard call, alone and alternating
% (getrusage around each call, in a separate untimed loop), means over the calls.
%   octave bench_octave_fft_neighbour.m MEX_DIR [N ...]
% Goals: RWForvard / pair <= 1.0 at N = 256; alternating / alone <= 1.2 at N = 512.
1;
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
sizes = [128 256 512 1024];
if (numel (args) > 1)
  sizes = cellfun (@str2double, args(2:end))(:)';
end

% Mean minor page faults of the process during each call of fa, calling fb (if given)
% between them.
function f = faults_per_call (fa, fb, repeats)
  f = 0;
  for k = 1:repeats
    r0 = getrusage (); out = fa (); r1 = getrusage ();
    f += r1.minflt - r0.minflt;
    if (! isempty (fb))
      out = fb ();
    end
  end
  f /= repeats;
end

fftw ('planner', 'measure');
printf ('Octave FFT threads %d, planner %s; RAYWRIGHT_THREADS = %s\n', fftw ('threads'), ...
        fftw ('planner'), getenv ('RAYWRIGHT_THREADS'));
printf ('%6s %10s %10s %8s | %10s %10s %8s | %8s %8s\n', 'N', 'RWForvard', 'pair', 'ratio', ...
        'alone', 'alternate', 'ratio', 'pf alone', 'pf alt');
z = 0.5;
for n = sizes
  [x, y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = exp (-(x .^ 2 + y .^ 2) / 0.001 ^ 2) .* exp (1i * 2 * pi * rand (n));
  F(1:3, end) = [0.01; 1e-6; n];
  U = F(:, 1:n);
  G = ifft2 (fft2 (U));           % the measured plans, made once
  repeats = max (15, round (2 ^ 22 / n ^ 2));
  rounds = 5;
  r = zeros (rounds, 4);
  for k = 1:rounds
    [r(k, 1), r(k, 2)] = bench_paired_times (@() RWForvard (z, F), @() ifft2 (fft2 (U)), repeats);
    r(k, 3) = bench_median_time (@() RWForvard (z, F), repeats, true);
    r(k, 4) = bench_paired_times (@() RWForvard (z, F), @() fft2 (U), repeats);
  end
  t = median (r, 1);
  pf_alone = faults_per_call (@() RWForvard (z, F), [], repeats);
  pf_alternate = faults_per_call (@() RWForvard (z, F), @() fft2 (U), repeats);
  printf ('%6d %10.6f %10.6f %8.2f | %10.6f %10.6f %8.2f | %8.1f %8.1f\n', n, t(1), t(2), ...
          t(1) / t(2), t(3), t(4), t(4) / t(3), pf_alone, pf_alternate);
  fflush (stdout);
end
printf ('times in s: medians of %d rounds of median times; pair = ifft2(fft2(U)), alternating\n', rounds);
printf ('pairs: RWForvard then fft2(U), RWForvard timed alone; pf: minor page faults per\n');
printf ('RWForvard call (the whole process, Octave''s copy of the output included).\n');
