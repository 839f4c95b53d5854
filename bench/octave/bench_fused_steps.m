% The pointwise steps of a system in one pass, side by side in one run: the gallery
% resonator's round trip (RWGain, aperture, lens, RWForvard, aperture, lens, RWForvard)
% through RWSystem against its two RWForvard steps alone through RWSystem, and a round
% trip of RWModes' resonator (mirror profile, lens, RWForvard) against its RWForvard
% alone, at N = 1024 and 2048 on the default threads; each a number of repeats in one
% call, the better of five alternating runs.
%   octave bench_fused_steps.m MEX_DIR
1;

args = argv ();
addpath (args{1});

function t = best_time (steps, F, repeats, runs)
  t = inf;
  for r = 1:runs
    tic; G = RWSystem (steps, F, repeats); t = min (t, toc);
  end
end

Isat = 0.05; gain = 0.5; Lg = 1; a = 1.5e-3; Rm = 4; L = 1; size = 0.008; repeats = 10;
half = {{@RWCircAperture, a, 0, 0}, {@RWLens, Rm / 2, 0, 0}, {@RWForvard, L}};
gallery = [{{@RWGain, Isat, gain, Lg}}, half, half];
propagations = {{@RWForvard, L}, {@RWForvard, L}};
printf ('%-34s %6s %12s %12s %7s\n', 'round trip', 'N', 'steps [ms]', 'RWForvard', 'ratio');
for n = [1024 2048]
  F = RWTilt (2e-4, 1e-4, RWGaussAperture (1e-3, 6e-4, -4e-4, 0.01, RWBegin (size, 1e-6, n)));
  mirror = RWIntensity (0, RWCircAperture (0.4 * size, 0, 0, RWBegin (size, 1e-6, n)));
  resonator = {{'RWMultIntensity', mirror}, {@RWLens, L / 2, 0, 0}, {@RWForvard, L}};
  cases = {'gallery (7 steps, 2 RWForvard)', gallery, propagations;
           'RWModes resonator (3 steps)', resonator, {{@RWForvard, L}}};
  for c = 1:rows (cases)
    t_steps = inf; t_prop = inf;
    for rep = 1:5
      t_steps = min (t_steps, best_time (cases{c, 2}, F, repeats, 1));
      t_prop = min (t_prop, best_time (cases{c, 3}, F, repeats, 1));
    end
    printf ('%-34s %6d %12.2f %12.2f %7.3f\n', cases{c, 1}, n, 1e3 * t_steps / repeats, ...
            1e3 * t_prop / repeats, t_steps / t_prop);
    fflush (stdout);
  end
end
printf ('per round trip; RWForvard: the same call with the RWForvard steps alone\n');
