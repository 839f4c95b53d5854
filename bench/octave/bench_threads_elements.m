% Thread scaling of the element and read-out commands end to end (the plug-in in Octave,
% the host's copy of the output included): median time at RAYWRIGHT_THREADS = 1, 2, 4, 8
% and all cores, N = 512 to 4096, and the speed-up over one thread.
%   octave bench_threads_elements.m MEX_DIR [N ...]
args = argv ();
if (! isempty (args))
  addpath (args{1});
end
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
sizes = [512 1024 2048 4096];
if (numel (args) > 1)
  sizes = cellfun (@str2double, args(2:end))(:)';
end
cores = nproc ();
counts = [1 2 4 8 cores];
jobs = {
  'RWZernike (4,-2)', @(F) RWZernike (4, -2, 0.004, 1.5, F)
  'RWGaussHermite (2,1)', @(F) RWGaussHermite (2, 1, 1, 0.002, F)
  'RWRandomPhase', @(F) RWRandomPhase (7, 3, F)
  'RWRandomIntensity', @(F) RWRandomIntensity (7, F)
  'RWNormal', @(F) nthargout (1, 2, @RWNormal, F)
  'RWPhase', @(F) RWPhase (F)
  'RWInterpol (rotated)', @(F) RWInterpol (0.012, rows (F), 0.001, -0.0005, 30, 1.2, F)
  'RWSuperGaussAperture', @(F) RWSuperGaussAperture (0.002, 3, 0.001, -0.0005, 0.5, F)
  'RWAxicon', @(F) RWAxicon (3.1, 1.5, 0.001, -0.0005, F)
  'RWSubPhase', @(F) RWSubPhase (mod (reshape (1:rows (F)^2, rows (F), rows (F)), 7), F)
  'RWCircAperture', @(F) RWCircAperture (0.003, 0.001, -0.0005, F)};
printf ('%-22s %5s %10s', 'command', 'N', '1 thread');
printf ('  %2d threads (x)', counts(2:end));
printf ('\n');
unwind_protect
  for n = sizes
    F = RWBegin (0.01, 1e-6, n);
    F = complex (F);  F(:, 1:n) = exp (0.3i * reshape (mod (0:n*n-1, 5), n, n));
    for k = 1:rows (jobs)
      printf ('%-22s %5d', jobs{k, 1}, n);
      for c = counts
        setenv ('RAYWRIGHT_THREADS', num2str (c));
        t = bench_median_time (@() jobs{k, 2} (F), 7 - 2 * (n >= 4096), true);
        if (c == 1)
          one = t;
          printf (' %8.4f s', t);
        else
          printf ('  %8.4f (%4.1f)', t, one / t);
        end
      end
      printf ('\n');
    end
  end
unwind_protect_cleanup
  unsetenv ('RAYWRIGHT_THREADS');
end_unwind_protect
