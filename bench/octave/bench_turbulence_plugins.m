% RWTurbulence against one RWForvard of the same size, side by side in one run: the
% screen at N = 1024 and 2048 on the default threads, its bits at 1, 2, 4 threads and
% the default, its peak memory beyond the input (in fields, the output included); then
% a 10-screen path at N = 1024 through RWSystem against its 11 propagations alone
% (RWSystem of the RWForvard steps only), with and without the absorbing edge, and the
% path without its screens against the same.
%   octave bench_turbulence_plugins.m MEX_DIR
1;

function t = ifelse_text (c, a, b)
  if (c) t = a; else t = b; end
end

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times, bench_peak_fields

printf ('A screen against one RWForvard, default threads (median of 7 alternating calls)\n');
printf ('%6s %12s %12s %7s %16s %14s %14s\n', 'N', 'screen [s]', 'forvard [s]', 'ratio', 'same bits 1/2/4', 'screen peak', 'forvard peak');
for n = [1024 2048]
  F = RWGaussAperture (0.1, 0, 0, 1, RWBegin (0.5, 1e-6, n));
  [ts, tf] = bench_paired_times (@() RWTurbulence (0.01, 20, 0.001, 7, F), @() RWForvard (100, F), 7);
  G = RWTurbulence (0.01, 20, 0.001, 7, F);
  same = true;
  for threads = {'1', '2', '4'}
    setenv ('RAYWRIGHT_THREADS', threads{1});
    same = same && isequal (G, RWTurbulence (0.01, 20, 0.001, 7, F));
  end
  unsetenv ('RAYWRIGHT_THREADS');
  clear G;
  ps = bench_peak_fields (@() RWTurbulence (0.01, 20, 0.001, 7, F), n);
  pf = bench_peak_fields (@() RWForvard (100, F), n);
  printf ('%6d %12.4f %12.4f %7.2f %16d %14.2f %14.2f\n', n, ts, tf, ts / tf, same, ps, pf);
  fflush (stdout);
end
printf ('peak: memory beyond the input while the call runs, in fields of N^2 complex samples (the output and Octave''s copy of it included)\n\n');

printf ('A 10-screen path at N = 1024 through RWSystem against its 11 propagations alone (median of 11);\n');
printf ('the screens and edges run inside the propagations'' passes. Last column: the path without its screens\n');
printf ('%-28s %10s %14s %7s %12s\n', 'path', 'path [s]', '11 RWForvard [s]', 'ratio', 'no screens');
n = 1024; lambda = 1e-6; L = 2000; k = 2 * pi / lambda;
F = RWGaussAperture (0.1, 0, 0, 1, RWBegin (1.0, lambda, n));
cn2 = 0.2 / (1.23 * k ^ (7/6) * L ^ (11/6));
for option = {{'periodic'}, {}}
  [steps, P] = RWTurbulencePath (L, cn2, 10, 1, Inf, 0, F, option{1}{:});
  propagations = steps(cellfun (@(s) strcmp (s{1}, 'RWForvard'), steps));
  unscreened = steps(! cellfun (@(s) strcmp (s{1}, 'RWTurbulence'), steps));
  [tp, t11] = bench_paired_times (@() RWSystem (steps, F), @() RWSystem (propagations, F), 11);
  [tu, t11u] = bench_paired_times (@() RWSystem (unscreened, F), @() RWSystem (propagations, F), 11);
  printf ('%-28s %10.4f %14.4f %7.2f %12.2f\n', ifelse_text (isempty (option{1}), 'with the absorbing edge', 'periodic (no edge)'), ...
          tp, t11, tp / t11, tu / t11u);
end
