% RWSampling against RWForvard on the same field and grid, calls alternating so both see
% the same load: the advice should cost at most about eight propagations.
%   octave bench_sampling.m MEX_DIR
% Set-ups: the README's tour (a 2 mm hole and a lens of 1 m, z = 1 m) and a Gaussian beam
% that spreads past the edge; each at several N, the default thread count.
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
printf ('%-8s %6s %11s %12s %7s\n', 'set-up', 'N', 'RWForvard', 'RWSampling', 'ratio');
for n = [128 256 512 1024]
  tour = RWLens (1, 0, 0, RWCircAperture (0.001, 0, 0, RWBegin (0.01, 1e-6, n)));
  beam = RWGaussAperture (0.000625, 0, 0, 1, RWBegin (0.01, 1e-6, n));
  for c = {{'tour', tour, 1}, {'beam', beam, 12}}
    [name, F, z] = c{1}{:};
    repeats = max (5, round (2 ^ 21 / n ^ 2));
    [t_forvard, t_sampling] = bench_paired_times (@() RWForvard (z, F), @() RWSampling (z, F), repeats);
    printf ('%-8s %6d %9.2f ms %10.2f ms %7.2f\n', name, n, 1e3 * t_forvard, 1e3 * t_sampling, ...
            t_sampling / t_forvard);
  end
end
