% This build's element, read-out, multilayer and propagation commands against the same commands of a
% baseline build (another checkout's build/mex), side by side in one Octave: the baseline
% plug-ins are copied under the names RWName_base. Each command on a real field (what
% RWBegin and the amplitude elements return in Octave) and on a complex one, N = 8 to
% 4096; small N are timed over loops of calls. Ratio = this build / baseline.
%   octave bench_against_baseline.m MEX_DIR BASELINE_MEX_DIR [N ...]
% Without BASELINE_MEX_DIR it says so and stops (make bench has no baseline to give).
args = argv ();
if (numel (args) < 2)
  printf ('bench_against_baseline: no baseline plug-in directory given; nothing measured.\n');
  return;
end
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_paired_times, bench_baseline_plugins
sizes = [8 32 128 256 1024 2048 4096];
if (numel (args) > 2)
  sizes = cellfun (@str2double, args(3:end))(:)';
end
threads = getenv ('RAYWRIGHT_THREADS');
if (isempty (threads)) threads = 'default'; end

function a = call_args (name, F, G)
  n = rows (F);
  P = reshape (mod (0:n*n-1, 7) / 7, n, n);
  switch (name)
    case 'RWIntensity', a = {1, F};
    case {'RWPhase', 'RWNormal', 'RWStrehl'}, a = {F};
    case 'RWZernike', a = {4, -2, 0.004, 1.5, F};
    case 'RWRandomPhase', a = {7, 3, F};
    case 'RWRandomIntensity', a = {7, F};
    case 'RWGaussHermite', a = {2, 1, 1, 0.002, F};
    case 'RWGain', a = {1, 0.5, 2, F};
    case 'RWMultIntensity', a = {P, F};
    case 'RWSubPhase', a = {P, F};
    case 'RWCircAperture', a = {0.003, 0.001, -0.0005, F};
    case 'RWRectScreen', a = {0.004, 0.002, 0.001, -0.0005, 30, F};
    case 'RWSuperGaussAperture', a = {0.002, 3, 0.001, -0.0005, 0.5, F};
    case 'RWGaussAperture', a = {0.002, 0.001, -0.0005, 0.5, F};
    case 'RWLens', a = {0.5, 0.001, -0.0005, F};
    case 'RWAxicon', a = {3.1, 1.5, 0.001, -0.0005, F};
    case 'RWInterpol', a = {0.012, n, 0.001, -0.0005, 30, 1.2, F};
    case 'RWTransmitMultilayer', a = {1, 1, 1.52 + 0.01i, [1.38; 2.1 - 0.1i], [1e-7; 5e-8], 0.3, F};
    case 'RWBeamMix', a = {F, G};
    case 'RWPolarizer', a = {0.3, F, G};
    case {'RWForvard', 'RWFresnel'}, a = {0.5, F};
    case {'RWLensForvard', 'RWLensFresnel'}, a = {1, 0.5, F};
    case 'RWFieldFFT', a = {1, F};
    case 'RWForward', a = {0.5, 0.01, n, F};   % the input's spacing: the transforms
    case 'RWSteps', a = {1e-3, 1, ones(n)+1e-6i, F};
    case 'RWTilt', a = {1e-4, -2e-4, F};
    case 'RWIntAttenuator', a = {0.7, F};
    case {'RWMultPhase', 'RWSubIntensity'}, a = {P, F};
    case 'RWGaussScreen', a = {0.002, 0.001, -0.0005, 0.5, F};
    case 'RWSuperGaussScreen', a = {0.002, 3, 0.001, -0.0005, 0.5, F};
    case 'RWCircScreen', a = {0.003, 0.001, -0.0005, F};
    case 'RWRectAperture', a = {0.004, 0.002, 0.001, -0.0005, 30, F};
    case 'RWZernikeSeries', a = {[0.1; -0.2; 0.3; 0.05], 0.004, F};
  end
end

function out = run_loop (fn, a, loops, nout)
  o = cell (1, nout);
  for k = 1:loops
    [o{:}] = fn (a{:});
  end
  out = o{1};
end

names = {'RWBeamMix', 'RWPolarizer', 'RWIntensity', 'RWPhase', 'RWNormal', 'RWStrehl', ...
  'RWMultIntensity', 'RWSubPhase', 'RWCircAperture', 'RWRectScreen', 'RWGaussAperture', ...
  'RWSuperGaussAperture', 'RWLens', 'RWAxicon', 'RWZernike', 'RWRandomPhase', ...
  'RWRandomIntensity', 'RWGaussHermite', 'RWGain', 'RWInterpol', 'RWTransmitMultilayer', ...
  'RWForvard', 'RWLensForvard', 'RWFresnel', 'RWLensFresnel', 'RWFieldFFT', 'RWForward', 'RWSteps', ...
  'RWTilt', 'RWIntAttenuator', 'RWMultPhase', 'RWSubIntensity', 'RWGaussScreen', 'RWSuperGaussScreen', ...
  'RWCircScreen', 'RWRectAperture', 'RWZernikeSeries'};
bench_baseline_plugins (args{2}, names);

printf ('RAYWRIGHT_THREADS = %s\n', threads);
printf ('%-22s %6s %7s %12s %12s %7s\n', 'command', 'N', 'field', 'this [s]', 'baseline [s]', 'ratio');
for n = sizes
  F = RWBegin (0.01, 1e-6, n);                       % real in Octave
  F(:, 1:n) = reshape (mod (0:n*n-1, 13) / 13 + 0.2, n, n);
  G = F;  G(:, 1:n) = G(:, 1:n) * 0.7;
  Fc = complex (F);  Fc(:, 1:n) = F(:, 1:n) .* exp (0.3i * reshape (mod (0:n*n-1, 5), n, n));
  Gc = complex (G);  Gc(:, 1:n) = Gc(:, 1:n) * 1i;
  loops = max (1, round (2^16 / n^2));
  repeats = 7 + 4 * (n <= 1024);
  outs = 1;
  for k = 1:numel (names)
    name = names{k};
    nout = 1 + strcmp (name, 'RWNormal');
    for kind = {'real', 'complex'}
      if (strcmp (kind{1}, 'real')) a = call_args (name, F, G); else a = call_args (name, Fc, Gc); end
      this = str2func (name); base = str2func ([name '_base']);
      o = cell (1, nout);
      [t_this, t_base] = bench_paired_times (@() run_loop (this, a, loops, nout), ...
                                             @() run_loop (base, a, loops, nout), repeats);
      printf ('%-22s %6d %7s %12.3g %12.3g %7.2f\n', name, n, kind{1}, t_this / loops, ...
              t_base / loops, t_this / t_base);
    end
  end
end
