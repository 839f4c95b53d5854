% RWModes  Eigenmodes of a resonator's round trip, by a Krylov eigen-solver.
%
%   [V, g] = RWModes(steps, F0, k)
%   [V, g, trips] = RWModes(steps, F0, k)
%   [...] = RWModes(steps, F0, k, 'tol', tol)
%
%   steps  the round trip, a list of steps as RWSystem takes them (applied once);
%          every step must be linear
%   F0     a field on the grid of the modes; its samples start the solver (with a
%          fixed pseudo-random part of 1 % added, so that a start with a symmetry,
%          such as a plane wave, misses no mode)
%   k      how many modes: those with the largest |g| (a whole number from 1 to
%          N^2 - 2)
%   tol    the solver's relative tolerance, a real scalar with 0 < tol < 1
%          (default 1e-12): each mode comes back from one round trip as g(j)*V{j}
%          to a residual of tol*|g(j)| times its norm. The error of g is then of
%          the order of tol or less (measured on plane mirrors: below tol/10 in
%          the loss); a larger tol costs fewer round trips.
%   V      k x 1 cell array of fields on the grid of F0, each of unit power
%          (sum |F|^2 (size/N)^2 = 1), its largest sample real and positive
%   g      k x 1 complex eigenvalues, by |g| descending: the field V{j} comes back
%          from one round trip as g(j)*V{j}; its loss per round trip is 1 - |g(j)|^2,
%          its phase per round trip arg(g(j))
%   trips  the number of round trips RWModes applied, the one for its checks
%          included
%
%   The round trip is the linear operator RWSystem(steps, F) on the samples of F;
%   Octave's eigs (ARPACK, implicitly restarted Arnoldi, a Krylov basis of
%   max(2 m + 1, 20) vectors for m eigenvalues) finds its eigenvalues of largest
%   magnitude: several modes at once, where iterating the round trip (Fox and Li)
%   gives the lowest one alone. For k > 1 it asks k + 2 of them: a mode of the same
%   g as another (the pairs of square or round mirrors) enters a single start vector
%   only through rounding, which the default tolerance gives the time to find; with
%   a large tol such a partner may be missing, and the modes after it move up. The
%   first round trip, of the start vector, checks the steps and is the solver's
%   first. Resonators whose low modes all lose almost nothing have no modes of
%   clearly largest |g|: eigs then reports that it did not converge. A step that is
%   not linear (RWGain, RWNormal, RWSubPhase, RWSubIntensity, RWRandomIntensity,
%   RWGaussHermite) and a round trip that does not return to the grid of F0 are
%   refused with a message naming the step.
%
%   Example: the lowest modes of a confocal resonator with square mirrors
%     n = 128; lambda = 1e-6; L = 1; a = 8e-4; dx = sqrt(lambda * L / n);
%     trip = {{'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}, {'RWLens', L / 2, 0, 0}, ...
%             {'RWForvard', L}};
%     [V, g] = RWModes(trip, RWBegin(n * dx, lambda, n), 4);
%     loss = 1 - abs(g) .^ 2
%     RWShow(V{2})
%     [~, g1, trips] = RWModes(trip, RWBegin(n * dx, lambda, n), 1, 'tol', 1e-6)
%
%   See also RWSystem, RWForvard, RWLens, RWRectAperture.

% Python example
%     import raywright as rw
%     n, lam, L, a = 128, 1e-6, 1.0, 8e-4
%     dx = (lam * L / n) ** 0.5
%     trip = [(rw.RWRectAperture, 2 * a, 2 * a, 0, 0, 0), (rw.RWLens, L / 2, 0, 0),
%             (rw.RWForvard, L)]
%     V, g = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 4)
%     loss = 1 - abs(g) ** 2
%     rw.show(V[1])
%     _, g1, trips = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 1, full_output=True, tol=1e-6)

function [V, g, trips] = RWModes (steps, F0, k, varargin)
  if (nargin < 3 || nargout > 3)
    print_usage ();
  end
  tol = read_options (varargin);
  refuse_nonlinear (steps);
  n = rows (F0);
  % The round trip of the start vector checks the steps and the grid, and answers the
  % solver's first request (ARPACK's first product is the start vector's).
  first = F0;
  if (isa (F0, 'double') && ! issparse (F0) && ismatrix (F0) && columns (F0) == n + 1 && n > 0)
    start = start_vector (F0, n);
    first = complex (F0);
    first(:, 1:n) = reshape (start, n, n);
  end
  try
    F1 = RWSystem (steps, first);
  catch err
    error ('RWModes: %s', regexprep (err.message, '^RWSystem: ', ''));
  end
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
  opts.tol = tol;
  % For k > 1 two more than asked: a single start vector finds a mode degenerate with
  % another (symmetric mirrors) only through rounding, and two more make that reliable
  % at the default tolerance. For k = 1 the mode is right whether or not a partner of
  % it is found.
  wanted = min (k + 2 * (k > 1), n^2 - 2);
  opts.p = min (n^2, max (2 * wanted + 1, 20));   # the Krylov basis of SciPy's default
  opts.disp = 0;
  opts.v0 = start;
  count_trips (-1);
  count_trips (1);   # the checks' round trip
  pending_trip (start, reshape (F1(:, 1:n), [], 1));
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

% One round trip of x. The solver's first request, a multiple of the start vector, is
% answered from the round trip the checks made of it (the round trip is linear).
function y = round_trip (x, steps, F0, n)
  [start, answer] = pending_trip ();
  if (! isempty (start))
    scale = (start' * x) / (start' * start);
    if (norm (x - scale * start) <= 1e-14 * norm (x))
      y = scale * answer;
      return;
    end
  end
  F = complex (F0);
  F(:, 1:n) = reshape (x, n, n);
  G = RWSystem (steps, F);
  y = reshape (G(:, 1:n), [], 1);
  count_trips (1);
end

% With two arguments keeps a start vector and its round trip; without, hands them
% out once (empty when none is kept).
function [start, answer] = pending_trip (start, answer)
  persistent kept;
  if (nargin == 2)
    kept = {start, answer};
  elseif (isempty (kept))
    start = [];
    answer = [];
  else
    [start, answer] = kept{:};
    kept = {};
  end
end

function c = count_trips (step)
  persistent count;
  if (isempty (count) || step < 0)
    count = 0;
  end
  count += max (step, 0);
  c = count;
end

% The name, value pairs after k: tol alone, a real scalar with 0 < tol < 1.
function tol = read_options (options)
  tol = 1e-12;   # the round trip's own rounding keeps residuals above eps
  if (mod (numel (options), 2))
    error ('RWModes: Options come in pairs: a name and its value.');
  end
  for j = 1:2:numel (options)
    name = options{j};
    if (! (ischar (name) && rows (name) <= 1 && strcmp (name, 'tol')))
      if (ischar (name) && rows (name) <= 1)
        error ("RWModes: Unknown option '%s' (the option is 'tol').", name);
      end
      error ("RWModes: An option name must be text (the option is 'tol').");
    end
    tol = options{j + 1};
    if (! (isnumeric (tol) && isreal (tol) && isscalar (tol) && tol > 0 && tol < 1))
      error ('RWModes: tol must be a real scalar with 0 < tol < 1.');
    end
    tol = double (tol);
  end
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
