% The six commands of the broadband study's task (RWBegin, RWCircAperture, RWLens,
% RWForvard, RWInterpol, RWIntensity at N = 1024) and the task itself, this build against
% a baseline build's plug-ins (copied under the names RWName_base), side by side in one
% Octave: what outputs handed over unfilled save. Run it as the study's workers run:
%   RAYWRIGHT_THREADS=1 GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456 \
%     octave bench_written_whole.m MEX_DIR BASELINE_MEX_DIR [N]
% Ratio = this build / baseline.
args = argv ();
if (numel (args) < 2)
  printf ('bench_written_whole: no baseline plug-in directory given; nothing measured.\n');
  return;
end
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times, bench_baseline_plugins
n = 1024;
if (numel (args) > 2) n = str2double (args{3}); end
names = {'RWBegin', 'RWCircAperture', 'RWLens', 'RWForvard', 'RWInterpol', 'RWIntensity'};
bench_baseline_plugins (args{2}, names);

% The study's task with the commands of one build: suffix '' or '_base'.
function I = focal_intensity (suffix, n, lambda)
  c = @(name) str2func ([name suffix]);
  F = c('RWBegin') (0.01, lambda, n);
  F = c('RWCircAperture') (1e-3, 0, 0, F);
  F = c('RWLens') (1, 0, 0, F);
  F = c('RWForvard') (1, F);
  M = (n - 1) / n;
  F = c('RWInterpol') (1.6e-3, 200, 0, 0, 0, M, F);
  I = c('RWIntensity') (0, F) * M ^ 2;
end

F0 = RWBegin (0.01, 550e-9, n);
A = RWCircAperture (1e-3, 0, 0, F0);
L = RWLens (1, 0, 0, A);
P = RWForvard (1, L);
W = RWInterpol (1.6e-3, 200, 0, 0, 0, (n - 1) / n, P);
calls = {'RWBegin', {0.01, 550e-9, n}; 'RWCircAperture', {1e-3, 0, 0, F0}; 'RWLens', {1, 0, 0, A};
         'RWForvard', {1, P}; 'RWInterpol', {1.6e-3, 200, 0, 0, 0, (n - 1) / n, P}; 'RWIntensity', {0, W}};
assert (isequal (focal_intensity ('', n, 550e-9), focal_intensity ('_base', n, 550e-9)));
threads = getenv ('RAYWRIGHT_THREADS');
tunables = getenv ('GLIBC_TUNABLES');
printf ('N = %d, RAYWRIGHT_THREADS = %s, GLIBC_TUNABLES = %s\n', n, threads, tunables);
printf ('%-16s %12s %12s %7s\n', 'command', 'this [ms]', 'baseline [ms]', 'ratio');
for k = 1:rows (calls)
  [name, a] = calls{k, :};
  this = str2func (name); base = str2func ([name '_base']);
  [t_this, t_base] = bench_paired_times (@() this (a{:}), @() base (a{:}), 41);
  printf ('%-16s %12.3f %12.3f %7.3f\n', name, 1e3 * t_this, 1e3 * t_base, t_this / t_base);
end
[t_this, t_base] = bench_paired_times (@() focal_intensity ('', n, 550e-9), ...
                                       @() focal_intensity ('_base', n, 550e-9), 41);
printf ('%-16s %12.3f %12.3f %7.3f\n', 'the task', 1e3 * t_this, 1e3 * t_base, t_this / t_base);
