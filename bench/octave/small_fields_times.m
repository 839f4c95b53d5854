% Median time per call of the threaded commands on small fields, N = 8 to 256, complex and
% real fields, at the default thread count: one line per command and N, for
% bench/compare_small_fields.sh, which runs it on two builds in alternating processes.
%   octave small_fields_times.m MEX_DIR
args = argv ();
addpath (args{1});
calls = {
  'RWForvard',     @(F, n) RWForvard (0.5, F)
  'RWLensForvard', @(F, n) RWLensForvard (1, 0.5, F)
  'RWFieldFFT',    @(F, n) RWFieldFFT (1, F)
  'RWFresnel',     @(F, n) RWFresnel (0.5, F)
  'RWLensFresnel', @(F, n) RWLensFresnel (1, 0.5, F)
  'RWForward',     @(F, n) RWForward (0.5, 0.01, n, F)
  'RWSteps',       @(F, n) RWSteps (1e-3, 1, ones (n), F)
};
for n = [8 16 32 64 128 256]
  complex_field = RWTilt (1e-4, 0, RWBegin (0.01, 1e-6, n));
  real_field = RWBegin (0.01, 1e-6, n);
  repeats = max (31, round (2 ^ 19 / n ^ 2));
  for c = 1:rows (calls)
    for kind = {'complex', 'real'}
      F = complex_field;
      if (strcmp (kind{1}, 'real'))
        F = real_field;
      end
      fn = calls{c, 2};
      out = fn (F, n);
      t = zeros (1, repeats);
      for r = 1:repeats
        tic; out = fn (F, n); t(r) = toc;
      end
      printf ('%s %s %d %.9g\n', calls{c, 1}, kind{1}, n, median (t));
    end
  end
end
