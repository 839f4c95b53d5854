% The pointwise steps of a system in one pass, side by side in one run: the gallery
% resonator's round trip (RWGain, aperture, lens, RWForvard, aperture, lens, RWForvard)
% through RWSystem against its two RWForvard steps alone through RWSystem, and a round
% trip of RWModes' resonator (mirror profile, lens, RWForvard) against its RWForvard
% alone, at N = 1024 and 2048 on the default threads. A round trip's time is the
% difference of one call with 60 repeats and one with 10, over 50: what a further round
% trip costs, without the call's own start (its buffers' first pages, the host's copy of
% the output); each call's time the median of ten, alternating with the other system
% (the best of a few calls, each taken apart, made the difference jump by 30%).
%   octave bench_fused_steps.m MEX_DIR
1;

args = argv ();
addpath (args{1});

function t = run_time (steps, F, repeats)
  tic; G = RWSystem (steps, F, repeats); t = toc;
end

Isat = 0.05; gain = 0.5; Lg = 1; a = 1.5e-3; Rm = 4; L = 1; size = 0.008; few = 10; many = 60;
half = {{@RWCircAperture, a, 0, 0}, {@RWLens, Rm / 2, 0, 0}, {@RWForvard, L}};
gallery = [{{@RWGain, Isat, gain, Lg}}, half, half];
propagations = {{@RWForvard, L}, {@RWForvard, L}};
printf ('%-34s %6s %12s %12s %7s %9s\n', 'round trip', 'N', 'steps [ms]', 'RWForvard', 'ratio', 'ratio 60');
for n = [1024 2048]
  F = RWTilt (2e-4, 1e-4, RWGaussAperture (1e-3, 6e-4, -4e-4, 0.01, RWBegin (size, 1e-6, n)));
  mirror = RWIntensity (0, RWCircAperture (0.4 * size, 0, 0, RWBegin (size, 1e-6, n)));
  resonator = {{'RWMultIntensity', mirror}, {@RWLens, L / 2, 0, 0}, {@RWForvard, L}};
  cases = {'gallery (7 steps, 2 RWForvard)', gallery, propagations;
           'RWModes resonator (3 steps)', resonator, {{@RWForvard, L}}};
  for c = 1:rows (cases)
    t = zeros (2, 2, 10);   # rows: steps, propagations; columns: few, many repeats
    for rep = 1:10
      for r = 1:2
        count = [few many](r);
        t(1, r, rep) = run_time (cases{c, 2}, F, count);
        t(2, r, rep) = run_time (cases{c, 3}, F, count);
      end
    end
    t = median (t, 3);
    trip = (t(:, 2) - t(:, 1)) / (many - few);
    printf ('%-34s %6d %12.2f %12.2f %7.3f %9.3f\n', cases{c, 1}, n, 1e3 * trip(1), 1e3 * trip(2), ...
            trip(1) / trip(2), t(1, 2) / t(2, 2));
    fflush (stdout);
  end
end
printf ('per round trip; RWForvard: the same call with the RWForvard steps alone; ratio 60: of the calls with 60 repeats\n');
