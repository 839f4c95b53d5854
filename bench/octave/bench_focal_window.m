% The focal plane onto a window of its own: RWForward(f, window, n, RWLens(f, 0, 0, F)) from
% an N x N pupil onto n x n samples (the dense path, two matrix products), against
% RWForvard of the same field at N, side by side in one run, both on their default threads.
%   octave bench_focal_window.m MEX_DIR [N n]
% Goal: RWForward / RWForvard <= 1.0 at N = 1024, n = 128.
1;
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
cases = [256 64; 512 128; 1024 128; 1024 256; 2048 128];
if (numel (args) > 2)
  cases = [str2double(args{2}) str2double(args{3})];
end
printf ('RAYWRIGHT_THREADS = %s\n', getenv ('RAYWRIGHT_THREADS'));
printf ('%6s %5s %11s %11s %8s\n', 'N', 'n', 'RWForward', 'RWForvard', 'ratio');
f = 1; lambda = 1e-6; D = 0.005;
for k = 1:rows (cases)
  N = cases(k, 1); n = cases(k, 2);
  F = RWCircAperture (D / 2, 0, 0, RWBegin (2 * D, lambda, N));
  L = RWLens (f, 0, 0, F);
  window = 8 * 1.22 * lambda * f / D;          % four Airy rings on either side
  repeats = max (5, round (2 ^ 21 / N ^ 2));
  r = zeros (3, 2);
  for rep = 1:3
    [r(rep, 1), r(rep, 2)] = bench_paired_times (@() RWForward (f, window, n, L), ...
                                                     @() RWForvard (f, L), repeats);
  end
  t = median (r, 1);
  printf ('%6d %5d %11.6f %11.6f %8.2f\n', N, n, t(1), t(2), t(1) / t(2));
  fflush (stdout);
end
printf ('times in s: medians of 3 rounds of alternating calls.\n');
