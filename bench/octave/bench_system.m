% RWSystem against the loop of commands it replaces, side by side in one run: the gallery
% resonator's round trip with its gain sheet (RWGain, aperture, lens, RWForvard, aperture,
% lens, RWForvard) 80 times with the circulating power read after each trip, at
% N = 1024 and 2048 on the default threads. Checks that both give the same bits (field
% and power), prints the time ratio and the peak memory of each beyond its input, in
% fields. Then RWModes: the Richardson table of the four lowest confocal losses at c = 4
% over three grids, and the round trips RWModes needs against the Fox-Li iteration for
% the lowest plane-mirror loss to 1e-6 at Fresnel number 2.
%   octave bench_system.m MEX_DIR
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_peak_fields

function [F, P] = loop_of_commands (F, trips, size, n)
  Isat = 0.05; gain = 0.5; Lg = 1; a = 1.5e-3; Rm = 4; L = 1;
  P = zeros (trips, 1);
  for k = 1:trips
    F = RWGain (Isat, gain, Lg, F);
    F = RWCircAperture (a, 0, 0, F);
    F = RWLens (Rm / 2, 0, 0, F);
    F = RWForvard (L, F);
    F = RWCircAperture (a, 0, 0, F);
    F = RWLens (Rm / 2, 0, 0, F);
    F = RWForvard (L, F);
    I = RWIntensity (0, F);
    P(k) = sum (I(:)) * (size / n) ^ 2;
  end
end

function steps = round_trip ()
  Isat = 0.05; gain = 0.5; Lg = 1; a = 1.5e-3; Rm = 4; L = 1;
  half = {{@RWCircAperture, a, 0, 0}, {@RWLens, Rm / 2, 0, 0}, {@RWForvard, L}};
  steps = [{{@RWGain, Isat, gain, Lg}}, half, half];
end

trips = 80;
size = 0.008;
printf ('Gallery resonator, %d round trips with RWGain and the power read-out, default threads\n', trips);
printf ('%6s %10s %10s %7s %10s %12s %12s\n', 'N', 'loop [s]', 'system [s]', 'ratio', 'same bits', 'loop peak', 'system peak');
for n = [1024 2048]
  F = RWTilt (2e-4, 1e-4, RWGaussAperture (1e-3, 6e-4, -4e-4, 0.01, RWBegin (size, 1e-6, n)));
  steps = round_trip ();
  loop_times = []; system_times = [];
  for rep = 1:2
    tic; [G, Q] = loop_of_commands (F, trips, size, n); loop_times(end+1) = toc;
    tic; [H, P] = RWSystem (steps, F, trips); system_times(end+1) = toc;
  end
  same = isequal (G, H) && isequal (P, Q);
  clear G H;
  loop_peak = bench_peak_fields (@() loop_of_commands (F, 2, size, n), n);
  system_peak = bench_peak_fields (@() RWSystem (steps, F, 2), n);
  printf ('%6d %10.2f %10.2f %7.3f %10d %12.2f %12.2f\n', n, min (loop_times), min (system_times), ...
          min (system_times) / min (loop_times), same, loop_peak, system_peak);
  fflush (stdout);
end
printf ('times: the better of two alternating runs; peak: memory beyond the input, in fields (2 trips)\n\n');

% Resonators with square mirrors: each mirror sample weighted by the fraction of its cell
% on the mirror, a grid with n dx^2 = lambda L (the spectral propagator is then the
% sampled Fresnel kernel exactly) and the mirror's edge near a cell boundary.
function [steps, F0] = resonator (n, fresnel, confocal)
  lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n);
  a = sqrt (fresnel * lambda * L);
  x = ((0:n-1) - n / 2) * dx;
  w = max (0, min (x + dx / 2, a) - max (x - dx / 2, -a)) / dx;
  steps = {{'RWMultIntensity', (w(:) * w) .^ 2}};
  if (confocal)
    steps{end+1} = {@RWLens, L / 2, 0, 0};
  end
  steps{end+1} = {@RWForvard, L};
  F0 = RWBegin (n * dx, lambda, n);
end

function gamma2 = strip_eigenvalues (kernel, count)
  m = 200;
  beta = 0.5 ./ sqrt (1 - (2 * (1:m-1)) .^ -2);
  [Q, D] = eig (diag (beta, 1) + diag (beta, -1));
  [x, order] = sort (diag (D));
  w = 2 * Q(1, order)' .^ 2;
  [S, T] = ndgrid (x, x);
  gamma2 = sort (abs (eig (sqrt (w) .* kernel (S, T) .* sqrt (w'))) .^ 2, 'descend')(1:count);
end

c = 4;
prolate = strip_eigenvalues (@(s, t) sqrt (c / (2 * pi)) * exp (1i * c * s .* t), 4);
reference = 1 - sort (reshape (prolate(1:2) * prolate(1:2)', [], 1), 'descend');
grids = [330 660 1276];
printf ('Confocal resonator, square mirrors, c = %g: losses 1 - |g|^2 of the four lowest modes\n', c);
printf ('reference (Nystrom, 200 Gauss-Legendre nodes): %s\n', mat2str (reference', 7));
printf ('%6s %9s %12s %12s %12s %12s %7s\n', 'N', 'a/dx', 'loss 1', 'loss 2', 'loss 3', 'loss 4', 'trips');
losses = zeros (4, numel (grids));
for j = 1:numel (grids)
  n = grids(j);
  [steps, F0] = resonator (n, c / (2 * pi), true);
  [V, g, trips] = RWModes (steps, F0, 4);
  losses(:, j) = 1 - abs (g) .^ 2;
  printf ('%6d %9.4f %12.7f %12.7f %12.7f %12.7f %7d\n', n, sqrt (c * n / (2 * pi)), losses(:, j), trips);
  fflush (stdout);
end
h2 = 1 ./ grids;                          % dx^2 is proportional to 1 / N
order = log ((losses(:, 1) - losses(:, 2)) ./ (losses(:, 2) - losses(:, 3))) / log (2);
extrapolated = (h2(2) * losses(:, 3) - h2(3) * losses(:, 2)) / (h2(2) - h2(3));
for j = 1:numel (grids)
  printf ('relative error N = %4d:           %s\n', grids(j), mat2str ((losses(:, j) ./ reference - 1)', 3));
end
printf ('observed order in dx (from the three grids): %s\n', mat2str (2 * order', 3));
printf ('Richardson (N = %d, %d) relative error:   %s\n\n', grids(2), grids(3), mat2str ((extrapolated ./ reference - 1)', 3));

% Plane mirrors at Fresnel number 2: Fox and Li's iteration of the round trip against
% RWModes (k = 1) at tol 1e-6 and at its default, both from the same start, for the
% lowest loss to 1e-6: the symmetric plane wave, and a spot off the axis (as a laser
% starts from noise), which also excites the odd modes next in loss. RWModes' count holds
% every round trip it applies, its check included.
NF = 2; n = 276;
[steps, plane] = resonator (n, NF, false);
w = sqrt (NF * 1e-6);
[~, g3] = RWModes (steps, plane, 3);
exact = 1 - abs (g3(1)) ^ 2;
printf ('Plane mirrors, Fresnel number %g, N = %d: lowest loss %.8f (RWModes, k = 3)\n', NF, n, exact);
printf ('%-20s %10s %14s %11s %14s %7s\n', 'start', 'tol', 'RWModes trips', 'loss error', 'Fox-Li trips', 'ratio');
starts = {'plane wave', plane; 'spot off the axis', RWGaussAperture(w, 0.3 * w, -0.2 * w, 1, plane)};
for s = 1:rows (starts)
  F0 = starts{s, 2};
  F = F0; fox = 0; p0 = sum (abs (F(:, 1:n)(:)) .^ 2);
  do
    F = RWSystem (steps, F);
    fox++;
    p1 = sum (abs (F(:, 1:n)(:)) .^ 2);
    loss = 1 - p1 / p0;
    F(:, 1:n) /= sqrt (p1);
    p0 = 1;
  until ((abs (loss - exact) < 1e-6 && fox > 1) || fox >= 20000)
  for tol = {1e-6, 'default'}
    if (ischar (tol{1}))
      [V, g, trips] = RWModes (steps, F0, 1);
    else
      [V, g, trips] = RWModes (steps, F0, 1, 'tol', tol{1});
    end
    error_of_loss = 1 - abs (g(1)) ^ 2 - exact;
    assert (abs (error_of_loss) < 1e-6);
    printf ('%-20s %10s %14d %11.1e %14d %7.1f\n', starts{s, 1}, num2str (tol{1}), trips, ...
            error_of_loss, fox, fox / trips);
  end
end
printf ('Fox-Li: the loss read as the power ratio of successive trips, its first within 1e-6\n');
