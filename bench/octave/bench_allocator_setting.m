% The process-wide allocator setting GLIBC_TUNABLES=glibc.malloc.mmap_max=0:
% glibc.malloc.trim_threshold=64G (large blocks from the heap, freed memory never given
% back to the system) against the default, each in a fresh Octave started by this
% script, in alternating rounds: median times of a few commands at N = 2048 and 4096, the
% ratio with / without, and the memory the process holds afterwards (VmRSS) and its peak
% (VmHWM), the setting's cost.
%   octave bench_allocator_setting.m MEX_DIR
args = argv ();
mex_dir = args{1};
helpers = fullfile (fileparts (mfilename ('fullpath')), 'helpers');
setting = 'glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=64G';
child = [tempname() '.m'];
fid = fopen (child, 'w');
fprintf (fid, 'addpath (''%s''); addpath (''%s'');\n', mex_dir, helpers);
fprintf (fid, '%s\n', ...
  'for n = [2048 4096]', ...
  '  F = RWCircAperture (0.004, 0, 0, RWBegin (0.01, 1e-6, n));', ...
  '  Fc = complex (F); Fc(1, 1) = 1i;', ...
  '  jobs = {@() RWForvard (0.5, Fc), @() RWFieldFFT (1, Fc), @() RWBeamMix (F, F), @() RWCircAperture (0.003, 0, 0, Fc), @() RWLens (0.5, 0, 0, Fc)};', ...
  '  for k = 1:numel (jobs)', ...
  '    printf (''%d %d %.6f\n'', n, k, bench_median_time (jobs{k}, 7 - 2 * (n == 4096), true));', ...
  '  end', ...
  'end', ...
  's = fileread (''/proc/self/status'');', ...
  'printf (''0 1 %s\n0 2 %s\n'', regexp (s, ''VmRSS:\s+(\d+)'', ''tokens''){1}{1}, regexp (s, ''VmHWM:\s+(\d+)'', ''tokens''){1}{1});');
fclose (fid);
octave = fullfile (OCTAVE_HOME, 'bin', 'octave-cli');
runs = {[], []};                     % without, with the setting
for round = 1:2
  for with = [false true]
    prefix = '';
    if (with) prefix = sprintf ('GLIBC_TUNABLES=%s ', setting); end
    [status, text] = system (sprintf ('%s%s --norc --quiet --no-history %s', prefix, octave, child));
    values = sscanf (text, '%d %d %f', [3 Inf])';
    runs{with + 1} = [runs{with + 1}; values];
  end
end
delete (child);
names = {'RWForvard', 'RWFieldFFT', 'RWBeamMix, two real fields', 'RWCircAperture', 'RWLens'};
printf ('GLIBC_TUNABLES=%s against the default, medians of 2 fresh processes each\n', setting);
printf ('%-28s %6s %12s %12s %7s\n', 'command', 'N', 'default [s]', 'setting [s]', 'ratio');
for n = [2048 4096]
  for k = 1:numel (names)
    pick = @(r) median (r(r(:, 1) == n & r(:, 2) == k, 3));
    a = pick (runs{1}); b = pick (runs{2});
    printf ('%-28s %6d %12.4f %12.4f %7.2f\n', names{k}, n, a, b, b / a);
  end
end
for k = 1:2
  pick = @(r) median (r(r(:, 1) == 0 & r(:, 2) == k, 3)) / 1024;
  printf ('%-28s %6s %10.0f MB %10.0f MB %7.2f\n', {'memory held at the end (VmRSS)', 'peak (VmHWM)'}{k}, '', ...
          pick (runs{1}), pick (runs{2}), pick (runs{2}) / pick (runs{1}));
end
