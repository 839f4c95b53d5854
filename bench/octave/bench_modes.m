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
    if (ok && ! within)
      trips = t;
    end
    within = ok;
    if (! ok)
      trips = NaN;
    end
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
