% RWModes against Fox and Li's iteration: square plane mirrors at Fresnel numbers 1 to 20
% (k = 1, tol 1e-6), round trips to the lowest loss within 1e-6 relative of a reference
% (RWModes at tol 1e-12), and the relative error RWModes' loss has. Fox-Li is counted
% from the trip on which its loss, read as the power ratio of successive trips, stays
% within 1e-6 relative of the reference.
%   octave --no-gui --norc --quiet --no-history bench/octave/bench_modes.m [build/mex]
1;
args = argv ();
if (isempty (args))
  addpath ('build/mex');
else
  addpath (args{1});
end

function [steps, F0] = plane_mirrors (fresnel)
  lambda = 1e-6; L = 1;
  n = 2 * ceil (max (136, 10 * fresnel) / 2);
  dx = sqrt (lambda * L / n);
  a = sqrt (fresnel * lambda * L);
  x = ((0:n-1) - n / 2) * dx;
  w = max (0, min (x + dx / 2, a) - max (x - dx / 2, -a)) / dx;
  steps = {{'RWMultIntensity', (w(:) * w) .^ 2}, {'RWForvard', L}};
  F0 = RWBegin (n * dx, lambda, n);
end

% The count at the start of the run of trips within the bound that lasts to the end.
function [trips, within] = stays_within (ok, count, trips, within)
  if (ok && ! within)
    trips = count;
  elseif (! ok)
    trips = NaN;
  end
  within = ok;
end

function trips = fox_li (steps, F0, exact, most)
  F = F0; n = rows (F0);
  p0 = sum (abs (F(:, 1:n)(:)) .^ 2);
  trips = NaN; within = false;
  for t = 1:most
    F = RWSystem (steps, F);
    p1 = sum (abs (F(:, 1:n)(:)) .^ 2);
    loss = 1 - p1 / p0;
    p0 = p1;
    F(:, 1:n) /= sqrt (p1);   % keeps the power near 1
    p0 = 1;
    ok = abs (loss / exact - 1) <= 1e-6;
    [trips, within] = stays_within (ok, t, trips, within);
  end
end

printf ('%-6s %6s %10s %12s %12s %8s %8s\n', 'N_F', 'N', 'RWModes', 'loss error', 'Fox-Li', 'ratio', 'bar');
for fresnel = [1 2 5 10 20]
  [steps, F0] = plane_mirrors (fresnel);
  [~, g] = RWModes (steps, F0, 1, 'tol', 1e-12);
  exact = 1 - abs (g) ^ 2;
  [~, g1, trips] = RWModes (steps, F0, 1, 'tol', 1e-6);
  err = abs ((1 - abs (g1) ^ 2) / exact - 1);
  fox = fox_li (steps, F0, exact, 4000 * ceil (fresnel / 5));
  printf ('%-6g %6d %10d %12.2e %12d %8.1f %8d\n', fresnel, rows (F0), trips, err, fox, fox / trips, 21 + 4 * fresnel);
end

% Stable and confocal resonators (half round trips of symmetric ones), k = 1 and k = 2
% (the lowest two; Fox-Li with deflation: two fields iterated, the second kept orthogonal
% to the first, both counted).
function [steps, F0] = curved_mirrors (fresnel, g, n)
  lambda = 1e-6; L = 1;
  dx = sqrt (lambda * L / n);
  a = sqrt (fresnel * lambda * L);
  x = ((0:n-1) - n / 2) * dx;
  w = max (0, min (x + dx / 2, a) - max (x - dx / 2, -a)) / dx;
  R = L / (1 - g);
  steps = {{'RWMultIntensity', (w(:) * w) .^ 2}, {'RWLens', R / 2, 0, 0}, {'RWForvard', L}};
  F0 = RWBegin (n * dx, lambda, n);
end

function trips = fox_li_two (steps, F0, exact, most)
  n = rows (F0);
  U = F0; V = RWTilt (1e-3, 0, F0);
  trips = NaN; within = false;
  for t = 1:most
    U = RWSystem (steps, U); V = RWSystem (steps, V);
    u = U(:, 1:n)(:); v = V(:, 1:n)(:);
    pu = u' * u;
    v -= u * ((u' * v) / pu);        % deflation: the second orthogonal to the first
    loss = [1 - pu; 1 - v' * v];
    U(:, 1:n) = reshape (u / sqrt (pu), n, n);
    V(:, 1:n) = reshape (v / norm (v), n, n);
    ok = all (abs (real (loss) ./ exact - 1) <= 1e-6);
    [trips, within] = stays_within (ok, 2 * t, trips, within);
  end
end

printf ('\n%-28s %4s %10s %12s %12s %8s\n', 'resonator', 'k', 'RWModes', 'loss error', 'Fox-Li', 'ratio');
cases = {'square plane N_F 2', 2, 0, 136; 'stable g1 g2 = 0.90 N_F 1', 1, sqrt(0.9), 136; ...
         'confocal N_F 1', 1, 0.5, 136; 'confocal c = 4', 4 / (2 * pi), 0.5, 142};
for c = 1:rows (cases)
  [name, fresnel, g, n] = cases{c, :};
  if (g == 0)
    [steps, F0] = plane_mirrors (fresnel);
  else
    [steps, F0] = curved_mirrors (fresnel, g, n);
  end
  [~, gref] = RWModes (steps, F0, 3, 'tol', 1e-12);
  exact = 1 - abs (gref) .^ 2;
  for k = [1 2]
    [~, g1, trips] = RWModes (steps, F0, k, 'tol', 1e-6);
    err = max (abs ((1 - abs (g1) .^ 2) ./ exact(1:k) - 1));
    if (k == 1)
      fox = fox_li (steps, F0, exact(1), 3000);
    else
      fox = fox_li_two (steps, F0, exact(1:2), 3000);
    end
    printf ('%-28s %4d %10d %12.2e %12d %8.1f\n', name, k, trips, err, fox, fox / trips);
  end
end

% Time per round trip inside RWModes against RWSystem's for the same steps (the solver's
% own work, the basis's orthogonalisation and the small Schur forms, included): the
% plane-concave resonator with apertures of 1 mm, k = 3, default tolerance. On a shared
% machine each is the best of its runs: RWModes three times up to N = 512, RWSystem's
% mean over five calls before and after each.
printf ('\n%-6s %6s %14s %14s %8s\n', 'N', 'trips', 'RWModes/trip', 'RWSystem/trip', 'ratio');
lambda = 1e-6; L = 0.5; Rm = 2;
function trip = plane_concave (a, L, Rm, propagator)
  trip = {{'RWCircAperture', a, 0, 0}, {propagator, L}, {'RWCircAperture', a, 0, 0}, ...
          {'RWLens', Rm / 2, 0, 0}, {propagator, L}};
end
function t = per_trip (trip, F0)
  G = RWSystem (trip, F0);
  tic; for r = 1:5, G = RWSystem (trip, F0); end; t = toc / 5;
end
trip = plane_concave (1e-3, L, Rm, 'RWForvard');
for n = [256 512 1024]
  F0 = RWBegin (8e-3, lambda, n);
  t_modes = Inf; t_system = per_trip (trip, F0);
  for run = 1:(1 + 2 * (n <= 512))
    tic; [~, ~, trips] = RWModes (trip, F0, 3); t_modes = min (t_modes, toc);
    t_system = min (t_system, per_trip (trip, F0));
  end
  printf ('%-6d %6d %12.2f ms %12.2f ms %8.2f\n', n, trips, 1e3 * t_modes / trips, 1e3 * t_system, ...
          t_modes / trips / t_system);
end
% The README's resonator (1.5 mm apertures) at N = 2048, k = 3, default tolerance,
% against 200 round trips of RWSystem, with RWAngularSpectrum: on 256 samples and more
% RWForvard's periodic grid carries tilted copies of its modes round it, which lose less
% and crowd the modes (see help RWModes).
trip = plane_concave (1.5e-3, L, Rm, 'RWAngularSpectrum');
F0 = RWBegin (8e-3, lambda, 2048);
tic; [~, g, trips] = RWModes (trip, F0, 3); t_modes = toc;
t_system = per_trip (trip, F0);
printf ('N = 2048, k = 3: %d round trips, %.1f s against 200 round trips of RWSystem, %.1f s (ratio %.2f); losses %s\n', ...
        trips, t_modes, 200 * t_system, t_modes / (200 * t_system), mat2str (1 - abs (g') .^ 2, 4));
