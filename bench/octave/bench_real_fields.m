% Real against complex input fields, side by side in one run: each command on fields
% that Octave holds as real matrices (RWBegin's output and every amplitude-only step's)
% and on the same fields made complex; ratio = real / complex. Run once per build, in a
% process of its own, to compare builds without one's memory use disturbing the other.
%   octave bench_real_fields.m MEX_DIR [N ...]
args = argv ();
if (! isempty (args))
  addpath (args{1});
end
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times
sizes = [256 1024 2048];
if (numel (args) > 1)
  sizes = cellfun (@str2double, args(2:end))(:)';
end
jobs = {
  'RWBeamMix (two fields)', @(F, G) RWBeamMix (F, G)
  'RWPolarizer (two fields)', @(F, G) RWPolarizer (0.3, F, G)
  'RWCircAperture', @(F, G) RWCircAperture (0.003, 0, 0, F)
  'RWLens', @(F, G) RWLens (0.5, 0, 0, F)
  'RWZernike', @(F, G) RWZernike (4, -2, 0.004, 1.5, F)
  'RWIntensity', @(F, G) RWIntensity (1, F)};
printf ('%-26s %6s %12s %12s %7s\n', 'command', 'N', 'real [s]', 'complex [s]', 'ratio');
for n = sizes
  F = RWBegin (0.01, 1e-6, n);
  F(:, 1:n) = reshape (mod (0:n*n-1, 13) / 13 + 0.2, n, n);
  G = F;  G(:, 1:n) = 0.7 * G(:, 1:n);
  Fc = complex (F);  Gc = complex (G);
  assert (! iscomplex (F) && iscomplex (Fc));
  for k = 1:rows (jobs)
    job = jobs{k, 2};
    [t_real, t_complex] = bench_paired_times (@() job (F, G), @() job (Fc, Gc), 9 + 6 * (n < 2048));
    printf ('%-26s %6d %12.4g %12.4g %7.2f\n', jobs{k, 1}, n, t_real, t_complex, t_real / t_complex);
  end
end
