% The host boundary: ways to obtain an output or a scratch buffer, side by side in one run,
% through a probe plug-in built for this benchmark (bench/probe/boundary_probe.cpp, which
% multiplies a field by 0.5 into a new output): zero-filled (calloc) against unfilled
% (malloc) memory, each without and with huge pages requested (madvise), for a complex
% field, a real N x N output and a real field converted into complex scratch memory
% (against a scratch buffer kept between calls). Octave's own copy, G = F + 0, for scale.
%   octave bench_boundary.m MEX_DIR
args = argv ();
here = fileparts (mfilename ('fullpath'));
probe_dir = tempname ();
mkdir (probe_dir);
[status, text] = system (sprintf ('mkoctfile --mex -R2018a -O2 %s -o %s', ...
  fullfile (here, '..', 'probe', 'boundary_probe.cpp'), fullfile (probe_dir, 'boundary_probe.mex')));
if (status != 0)
  error ('bench_boundary: building the probe failed:\n%s', text);
end
addpath (probe_dir);

% Median times of each function handle, called in turn (in a new random order each round)
% so all see the same machine load; the previous result is freed before each timed call.
function t = interleaved_medians (fns, repeats)
  for j = 1:numel (fns) out = fns{j} (); end
  t = zeros (repeats, numel (fns));
  for k = 1:repeats
    for j = randperm (numel (fns))
      out = [];
      tic; out = fns{j} (); t(k, j) = toc;
    end
  end
  t = median (t, 1);
end

groups = {
  'complex field out', [0 1 2 3 5], {'calloc', 'malloc', 'calloc+huge', 'malloc+huge', 'huge+fill'};
  'real N x N out', [10 11 12 13 15], {'create (filled)', 'malloc', 'calloc+huge', 'malloc+huge', 'huge+fill'};
  'real field to scratch', [20 22 24], {'vector', 'malloc+huge', 'kept'}};
printf ('%-22s %5s %10s', 'output', 'N', 'F + 0 [s]');
printf (' | %-16s', 'option [s] (ratio to the first)');
printf ('\n');
for n = [256 512 1024 2048 4096]
  repeats = 11 - 2 * (n >= 2048) - 2 * (n >= 4096);
  C = complex (rand (n, n + 1), rand (n, n + 1));
  C(1:3, end) = [0.01; 1e-6; n];
  R = real (C);
  for g = 1:rows (groups)
    options = groups{g, 2};
    if (options(1) >= 20) F = R; else F = C; end
    fns = [{@() F + 0}, arrayfun(@(o) @() boundary_probe (o, F), options, 'UniformOutput', false)];
    t = interleaved_medians (fns, repeats);
    printf ('%-22s %5d %10.4f', groups{g, 1}, n, t(1));
    for j = 1:numel (options)
      printf (' | %-12s %8.4f (%4.2f)', groups{g, 3}{j}, t(j + 1), t(j + 1) / t(2));
    end
    printf ('\n');
  end
  clear C R F fns
end
clear boundary_probe
confirm_recursive_rmdir (false);
rmdir (probe_dir, 's');
