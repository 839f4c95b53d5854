% The spherical-coordinate commands against the plain commands they are built on, side
% by side in one run: RWLensForvard against RWForvard (before and beyond the focus, the
% latter with the half turn), RWLensFresnel against RWFresnel, RWConvert against RWLens
% (the same lens phase).
%   octave bench_spherical.m MEX_DIR
% Prints median times after a warm-up call; the calls of a pair alternate, so both see
% the same machine load.
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
printf ('%6s  %-37s %9s %9s %7s\n', 'N', 'command / base', 'command', 'base', 'ratio');
for n = [256 512 1024]
  [x, y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = exp (-(x .^ 2 + y .^ 2) / 0.002 ^ 2) .* exp (1i * 2 * pi * rand (n));
  F(1:3, end) = [0.01; 1e-6; n];
  S = RWLensForvard (1, 0.5, F);
  repeats = max (5, round (2 ^ 23 / n ^ 2));
  % z_eff = f z / (f - z) for the plain command at the same distance.
  cases = {
    'RWLensForvard(1,0.5) / RWForvard(1)', @() RWLensForvard (1, 0.5, F), @() RWForvard (1, F)
    'RWLensForvard(1,3) / RWForvard(-1.5)', @() RWLensForvard (1, 3, F), @() RWForvard (-1.5, F)
    'RWLensFresnel(1,0.5) / RWFresnel(1)', @() RWLensFresnel (1, 0.5, F), @() RWFresnel (1, F)
    'RWConvert / RWLens', @() RWConvert (S), @() RWLens (2, 0, 0, F)
  };
  for k = 1:size (cases, 1)
    [ta, tb] = bench_paired_times (cases{k, 2}, cases{k, 3}, repeats);
    printf ('%6d  %-37s %9.4f %9.4f %7.2f\n', n, cases{k, 1}, ta, tb, ta / tb);
    fflush (stdout);
  end
end
printf ('times in s (median of alternating calls, after a warm-up call)\n');
