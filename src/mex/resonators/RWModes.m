% RWModes  Eigenmodes of a resonator's round trip, by a Krylov eigen-solver.
%
%   [V, g] = RWModes(steps, F0, k)
%   [V, g, trips] = RWModes(steps, F0, k)
%
%   steps  the round trip, a list of steps as RWSystem takes them (applied once);
%          every step must be linear
%   F0     a field on the grid of the modes; its samples start the solver (with a
%          fixed pseudo-random part of 1 % added, so that a start with a symmetry,
%          such as a plane wave, misses no mode)
%   k      how many modes: those with the largest |g| (a whole number from 1 to
%          N^2 - 2)
%   V      k x 1 cell array of fields on the grid of F0, each of unit power
%          (sum |F|^2 (size/N)^2 = 1), its largest sample real and positive
%   g      k x 1 complex eigenvalues, by |g| descending: the field V{j} comes back
%          from one round trip as g(j)*V{j}; its loss per round trip is 1 - |g(j)|^2,
%          its phase per round trip arg(g(j))
%   trips  the number of round trips the solver ran
%
%   The round trip is the linear operator RWSystem(steps, F) on the samples of F;
%   Octave's eigs (ARPACK, implicitly restarted Arnoldi) finds its eigenvalues of
%   largest magnitude (k + 2 of them, so that a mode degenerate with the k-th is not
%   missed) to a relative residual of 1e-12: several modes at once, where iterating
%   the round trip (Fox and Li) gives the lowest one alone. Resonators whose low modes
%   all lose almost nothing have no modes of clearly largest |g|: eigs then reports
%   that it did not converge. A step that is not linear (RWGain, RWNormal, RWSubPhase,
%   RWSubIntensity, RWRandomIntensity, RWGaussHermite) and a round trip that does not
%   return to the grid of F0 are refused with a message naming the step.
%
%   Example: the lowest modes of a confocal resonator with square mirrors
%     n = 128; lambda = 1e-6; L = 1; a = 8e-4; dx = sqrt(lambda * L / n);
%     trip = {{'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}, {'RWLens', L / 2, 0, 0}, ...
%             {'RWForvard', L}};
%     [V, g] = RWModes(trip, RWBegin(n * dx, lambda, n), 4);
%     loss = 1 - abs(g) .^ 2
%     RWShow(V{2})
%
%   See also RWSystem, RWForvard, RWLens, RWRectAperture.
function [V, g, trips] = RWModes (steps, F0, k)
  if (nargin != 3 || nargout > 3)
    print_usage ();
  end
  refuse_nonlinear (steps);
  try
    F1 = RWSystem (steps, F0);
  catch err
    error ('RWModes: %s', regexprep (err.message, '^RWSystem: ', ''));
  end
  n = rows (F0);
  if (! same_grid (F1, F0))
    error ('RWModes: step %d (%s): The round trip does not return to the grid of F0.', ...
           grid_leaving_step (steps, F0), step_name (steps{grid_leaving_step (steps, F0)}));
  end
  if (! (isnumeric (k) && isreal (k) && isscalar (k) && k == fix (k) && k >= 1 && k <= n^2 - 2))
    error ('RWModes: k must be a whole number from 1 to N^2 - 2.');
  end
  opts.isreal = false;
  opts.issym = false;
  opts.maxit = 1000;
  opts.tol = 1e-12;   # the round trip's own rounding keeps residuals above eps
  % Two more than asked: a single start vector finds a mode degenerate with another
  % (symmetric mirrors) only through rounding, and two more make that reliable.
  wanted = min (k + 2, n^2 - 2);
  opts.p = min (n^2, max (2 * wanted + 1, 20));   # the Krylov basis of SciPy's default
  opts.disp = 0;
  opts.v0 = start_vector (F0, n);
  count_trips (-1);
  [U, D] = eigs (@(x) round_trip (x, steps, F0, n), n^2, wanted, 'lm', opts);
  trips = count_trips (0);
  g = diag (D);
  [~, order] = sort (abs (g), 'descend');
  order = order(1:k);
  g = g(order);
  dx = real (F0(1, n + 1)) / n;
  V = cell (k, 1);
  for j = 1:k
    u = U(:, order(j));
    [~, at] = max (abs (u));
    u = u * (abs (u(at)) / u(at)) / (norm (u) * dx);
    F = complex (F0);
    F(:, 1:n) = reshape (u, n, n);
    V{j} = F;
  end
end

% The samples of F0 with a fixed pseudo-random part of 1 % of their norm (or alone, for
% a zero field): a start with a symmetry (a plane wave has no odd part) would leave out
% every mode without it. The same numbers in every session and in both hosts.
function v = start_vector (F0, n)
  k = (1:n^2)';
  noise = mod (sin (k * 12.9898) * 43758.5453, 1) - 0.5 + 1i * (mod (sin (k * 78.233) * 43758.5453, 1) - 0.5);
  v = complex (reshape (F0(:, 1:n), [], 1));
  scale = norm (v);
  if (scale == 0)
    scale = 100;
  end
  v += noise * (0.01 * scale / norm (noise));
end

function y = round_trip (x, steps, F0, n)
  F = complex (F0);
  F(:, 1:n) = reshape (x, n, n);
  G = RWSystem (steps, F);
  y = reshape (G(:, 1:n), [], 1);
  count_trips (1);
end

function c = count_trips (step)
  persistent count;
  if (isempty (count) || step < 0)
    count = 0;
  end
  count += max (step, 0);
  c = count;
end

function name = step_name (step)
  name = step{1};
  if (is_function_handle (name))
    name = func2str (name);
  end
end

function refuse_nonlinear (steps)
  nonlinear = {'RWGain', 'RWNormal', 'RWSubPhase', 'RWSubIntensity', 'RWRandomIntensity', 'RWGaussHermite'};
  if (! iscell (steps))
    return;  % RWSystem says what is wrong
  end
  for s = 1:numel (steps)
    if (iscell (steps{s}) && ! isempty (steps{s}) && ...
        (ischar (steps{s}{1}) || is_function_handle (steps{s}{1})) && ...
        any (strcmp (step_name (steps{s}), nonlinear)))
      error ('RWModes: step %d (%s): Not linear: the modes need a linear round trip.', s, step_name (steps{s}));
    end
  end
end

function same = same_grid (F, G)
  same = rows (F) == rows (G) && isequal (real (F(:, end)), real (G(:, end)));
end

% The step after which the grid last left the grid of F0.
function s = grid_leaving_step (steps, F0)
  s = numel (steps);
  F = F0;
  for t = 1:numel (steps)
    G = RWSystem (steps(t), F);
    if (! same_grid (G, F0) && same_grid (F, F0))
      s = t;
    end
    F = G;
  end
end
