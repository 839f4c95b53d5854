% RWSampling against RWForvard on the same field and grid, calls alternating so both see
% the same load: its cost in RWForvard calls, for a predicted verdict (at most about ten)
% and for a measured one (hard edges: a grid twice as fine and twice as wide).
%   octave bench_sampling.m MEX_DIR
% Set-ups: a Gaussian beam that spreads past the edge (predicted), the same beam declared
% periodic (predicted), the README's tour (a 2 mm hole and a lens of 1 m, z = 1 m: the
% hole's edge is measured) and a binary grating of whole periods at its Talbot distance
% with 'periodic' (measured on the finer periodic grid alone); each at several N, the
% default thread count.
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
printf ('%-8s %-9s %-11s %6s %11s %12s %7s\n', 'set-up', 'option', 'judged by', 'N', 'RWForvard', 'RWSampling', 'calls');
for n = [128 256 512 1024]
  tour = RWLens (1, 0, 0, RWCircAperture (0.001, 0, 0, RWBegin (0.01, 1e-6, n)));
  beam = RWGaussAperture (0.000625, 0, 0, 1, RWBegin (0.01, 1e-6, n));
  x = ((0:n-1) - n / 2) / n;   # in grid widths: 16 periods, edges on cell edges
  bars = RWMultIntensity (repmat (double (mod (16 * x + 0.5 / (n / 16), 1) < 0.5), n, 1), RWBegin (0.004, 1e-6, n));
  z_talbot = 2 * (0.004 / 16)^2 / 1e-6;
  for c = {{'beam', beam, 12, {}}, {'beam', beam, 12, {'periodic'}}, {'tour', tour, 1, {}}, ...
           {'bars', bars, z_talbot, {'periodic'}}}
    [name, F, z, opts] = c{1}{:};
    repeats = max (5, round (2 ^ 21 / n ^ 2));
    S = RWSampling (z, F, opts{:});
    [t_forvard, t_sampling] = bench_paired_times (@() RWForvard (z, F), @() RWSampling (z, F, opts{:}), repeats);
    printf ('%-8s %-9s %-11s %6d %9.2f ms %10.2f ms %7.2f\n', name, strjoin (opts, ','), S.judged_by, n, ...
            1e3 * t_forvard, 1e3 * t_sampling, t_sampling / t_forvard);
  end
end
