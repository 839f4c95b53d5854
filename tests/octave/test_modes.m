% RWModes: the modes of resonators with square mirrors against a Nystrom quadrature of
% the one-dimensional kernel (written here: Gauss-Legendre nodes, |g|^2 of the square
% mirror = product of two one-dimensional eigenvalues), each mode an eigenvector of the
% round trip, the tolerance option with its count of round trips, and the refusals.

%!function [x, w] = gauss_legendre (m)
%!  ## Golub-Welsch: nodes and weights on [-1, 1].
%!  beta = 0.5 ./ sqrt (1 - (2 * (1:m-1)) .^ -2);
%!  [Q, D] = eig (diag (beta, 1) + diag (beta, -1));
%!  [x, order] = sort (diag (D));
%!  w = 2 * Q(1, order)' .^ 2;
%!endfunction

%!function gamma2 = strip_eigenvalues (kernel, count)
%!  ## The `count` largest |gamma|^2 of u(s) -> int_{-1}^{1} kernel(s, t) u(t) dt.
%!  [x, w] = gauss_legendre (200);
%!  [S, T] = ndgrid (x, x);
%!  A = sqrt (w) .* kernel (S, T) .* sqrt (w');
%!  gamma2 = sort (abs (eig (A)) .^ 2, 'descend')(1:count);
%!endfunction

%!function g2 = square_mirror (gamma2)
%!  ## |g|^2 of the square mirror's modes: products of two strip eigenvalues, descending.
%!  g2 = sort (reshape (gamma2 * gamma2', [], 1), 'descend');
%!endfunction

%!function [steps, F0] = resonator (n, fresnel, confocal)
%!  ## Square mirrors of half-width a, spacing L, Fresnel number a^2 / (lambda L), on a
%!  ## grid with n dx^2 = lambda L, where the spectral propagator is the sampled Fresnel
%!  ## kernel exactly (periodic with the grid). Each mirror sample is weighted by the
%!  ## fraction of its cell inside the mirror; the grids are chosen with the edge near a
%!  ## cell boundary, where the sampled mirror's error falls as dx^2.
%!  lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n);
%!  a = sqrt (fresnel * lambda * L);
%!  x = ((0:n-1) - n / 2) * dx;
%!  w = max (0, min (x + dx / 2, a) - max (x - dx / 2, -a)) / dx;
%!  steps = {{'RWMultIntensity', (w(:) * w) .^ 2}};
%!  if (confocal)
%!    steps{end+1} = {@RWLens, L / 2, 0, 0};   # a mirror of radius L
%!  end
%!  steps{end+1} = {@RWForvard, L};
%!  F0 = RWBegin (n * dx, lambda, n);
%!endfunction

%!function loss = extrapolated_loss (grids, fresnel, confocal, k)
%!  ## The losses on two grids, extrapolated to dx = 0 (error ~ dx^2 ~ 1/n); checks on
%!  ## the way that every mode is an eigenvector of unit power.
%!  for j = 1:2
%!    n = grids(j);
%!    [steps, F0] = resonator (n, fresnel, confocal);
%!    [V, g] = RWModes (steps, F0, k);
%!    assert (size (g), [k 1]);
%!    assert (issorted (-abs (g)));
%!    dx = real (F0(1, end)) / n;
%!    for m = 1:k
%!      assert (size (V{m}), size (F0));
%!      assert (real (V{m}(:, end)), real (F0(:, end)));
%!      u = V{m}(:, 1:n);
%!      assert (sum (abs (u(:)) .^ 2) * dx ^ 2, 1, 1e-12);
%!      G = RWSystem (steps, V{m});
%!      assert (norm (G(:, 1:n)(:) - g(m) * u(:)) / norm (u(:)) < 1e-4, sprintf ('mode %d at n = %d', m, n));   # sqrt (tol)
%!    end
%!    losses(:, j) = 1 - abs (g) .^ 2;
%!  end
%!  loss = (grids(2) * losses(:, 2) - grids(1) * losses(:, 1)) / (grids(2) - grids(1));
%!endfunction

%!test
%! ## The reference itself: the prolate spheroidal eigenvalues at c = 4 (Slepian and
%! ## Pollak), lambda = (c / 2 pi) |mu|^2 of the kernel exp(i c s t).
%! c = 4;
%! prolate = strip_eigenvalues (@(s, t) sqrt (c / (2 * pi)) * exp (1i * c * s .* t), 4);
%! assert (prolate, [0.995885; 0.912107; 0.519055; 0.110211], 1e-6);

%!test
%! ## Confocal resonator, c = 2 pi a^2 / (lambda L) = 4: the four lowest losses.
%! c = 4;
%! prolate = strip_eigenvalues (@(s, t) sqrt (c / (2 * pi)) * exp (1i * c * s .* t), 4);
%! reference = 1 - square_mirror (prolate)(1:4);
%! loss = extrapolated_loss ([142 286], c / (2 * pi), true, 4);
%! assert (max (abs (loss ./ reference - 1)) < 5e-3, mat2str (loss ./ reference - 1, 3));

%!test
%! ## Plane mirrors at Fresnel number 2 (Fox and Li): the lowest mode and the two of the
%! ## next loss.
%! NF = 2;
%! strip = strip_eigenvalues (@(s, t) sqrt (NF / 1i) * exp (1i * pi * NF * (s - t) .^ 2), 2);
%! reference = 1 - square_mirror (strip)(1:3);
%! loss = extrapolated_loss ([136 276], NF, false, 3);
%! assert (max (abs (loss ./ reference - 1)) < 2e-2, mat2str (loss ./ reference - 1, 3));

%!test
%! ## The tolerance bounds the relative error of each loss: looser costs fewer round trips.
%! [steps, F0] = resonator (136, 2, false);
%! [~, g, trips] = RWModes (steps, F0, 1, 'tol', 1e-12);
%! for tol = [1e-6 1e-3]
%!   [V, g1, few] = RWModes (steps, F0, 1, 'tol', tol);
%!   assert (few < trips, sprintf ('tol %g: %d round trips, at 1e-12 %d', tol, few, trips));
%!   loss = 1 - abs (g) ^ 2;
%!   assert (abs ((1 - abs (g1) ^ 2) / loss - 1) < tol);
%! end

%!function M = explicit_round_trip (steps, F0)
%!  ## The round trip's matrix, column by column from unit fields.
%!  n = rows (F0);
%!  M = zeros (n^2);
%!  for c = 1:n^2
%!    F = F0;
%!    F(:, 1:n) = 0;
%!    F(c) = 1;
%!    G = RWSystem (steps, F);
%!    M(:, c) = reshape (G(:, 1:n), [], 1);
%!  end
%!endfunction

%!test
%! ## Against every eigenvalue of the explicit round trip (N = 48): round and square
%! ## mirrors of a stable resonator, whose LG01 pair and TEM10/TEM01 pair are exactly
%! ## degenerate on the grid; both members found from a plane wave and from a tilted
%! ## start, for k = 3, 4 and 6.
%! n = 48; lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n); a = 0.9e-3;
%! F0 = RWBegin (n * dx, lambda, n);
%! mirrors = {{'RWCircAperture', a, 0, 0}, {'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}};
%! starts = {F0, RWTilt(2e-4, 1e-4, F0)};
%! for m = 1:numel (mirrors)
%!   steps = {mirrors{m}, {'RWLens', 1, 0, 0}, {'RWForvard', L}};
%!   e = eig (explicit_round_trip (steps, F0));
%!   [~, order] = sort (abs (e), 'descend');
%!   e = e(order);
%!   assert (abs (e(2) - e(3)) < 1e-10 * abs (e(2)));   # the pair the test is about
%!   for s = 1:numel (starts)
%!     for k = [3 4 6]
%!       [V, g] = RWModes (steps, starts{s}, k, 'tol', 1e-10);
%!       where = sprintf ('mirror %d, start %d, k = %d', m, s, k);
%!       assert (abs (abs (g) ./ abs (e(1:k)) - 1) < 1e-8, where);
%!       for j = 1:k
%!         u = V{j}(:, 1:n);
%!         G = RWSystem (steps, V{j});
%!         assert (norm (G(:, 1:n)(:) - g(j) * u(:)) < 1e-6 * norm (u(:)), where);
%!       end
%!       ## The pair as an orthonormal basis of its eigenspace.
%!       u2 = V{2}(:, 1:n);
%!       u3 = V{3}(:, 1:n);
%!       assert (abs (sum (conj (u2(:)) .* u3(:))) * dx ^ 2 < 1e-8, where);
%!     end
%!   end
%! end

%!test
%! ## Losses as accurate as tol asks on round trips whose operator is far from normal,
%! ## against the explicit round trip (N = 32): the reference plane between the mirrors
%! ## (a curved mode there), an unstable resonator, tilted and off-axis mirrors, a ring of
%! ## three unequal arms (no point where it turns back on itself), and a plane mirror's
%! ## round trip with an identity that hides its symmetry.
%! n = 32; lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n); a = 0.9e-3;
%! F0 = RWBegin (n * dx, lambda, n);
%! circ = {'RWCircAperture', a, 0, 0};
%! plane = {{'RWRectAperture', 1.2 * a, 1.2 * a, 0, 0, 0}, {'RWForvard', L}};
%! trips = {
%!   'mid-plane', {{'RWForvard', L / 2}, circ, {'RWLens', 1, 0, 0}, {'RWForvard', L / 2}}
%!   'unstable',  {circ, {'RWLens', -3, 0, 0}, {'RWForvard', L}}
%!   'tilted',    {circ, {'RWLens', 1, 0, 0}, {'RWTilt', 2e-4, 1e-4}, {'RWForvard', L}}
%!   'off-axis',  {{'RWCircAperture', a, 1e-4, 0}, {'RWLens', 1.5, 2e-4, 0}, {'RWForvard', L}}
%!   'ring',      {circ, {'RWForvard', L / 3}, {'RWLens', 2, 0, 0}, {'RWForvard', L / 2}, circ, {'RWLens', 3, 0, 0}, {'RWForvard', L / 6}}
%!   'plane',     plane
%!   'hidden',    [{{'RWFieldFFT', 1}, {'RWFieldFFT', -1}}, plane]
%! };
%! for c = 1:rows (trips)
%!   e = eig (explicit_round_trip (trips{c, 2}, F0));
%!   [~, order] = sort (abs (e), 'descend');
%!   reference = 1 - abs (e(order(1:3))) .^ 2;
%!   for tol = [1e-6 1e-10]
%!     [~, g] = RWModes (trips{c, 2}, RWTilt (2e-4, 1e-4, F0), 3, 'tol', tol);
%!     error = max (abs ((1 - abs (g) .^ 2) ./ reference - 1));
%!     assert (error < tol, sprintf ('%s, tol %g: %.2g', trips{c, 1}, tol, error));
%!   end
%! end
%! ## Where the round trip turns back on itself its losses converge by their two-sided
%! ## values: square plane mirrors at Fresnel number 5 in about half the round trips of
%! ## the same trip with its symmetry hidden.
%! [steps, F0] = resonator (136, 5, false);
%! [~, g, shown] = RWModes (steps, F0, 1, 'tol', 1e-6);
%! [~, g_hidden, hidden] = RWModes ([{{'RWFieldFFT', 1}, {'RWFieldFFT', -1}}, steps], F0, 1, 'tol', 1e-6);
%! assert (shown < 0.6 * hidden, sprintf ('%d round trips, %d with the symmetry hidden', shown, hidden));
%! assert (abs ((1 - abs (g) ^ 2) / (1 - abs (g_hidden) ^ 2) - 1) < 2e-6);

%!test
%! ## The propagators taken as their own transpose: their explicit matrices are symmetric.
%! n = 16;
%! F0 = RWBegin (2e-3, 1e-6, n);
%! for step = {{'RWForvard', 0.3}, {'RWForvard', -0.2}, {'RWFresnel', 0.3}, {'RWForward', 0.3, 2e-3, n}, ...
%!             {'RWAngularSpectrum', 0.3}}
%!   M = explicit_round_trip (step, F0);
%!   assert (norm (M - M.', 'fro') < 1e-13 * norm (M, 'fro'), step{1}{1});
%! end

%!test
%! ## Square plane mirrors on N = 128: the round trip is separable, so its |g| are the
%! ## products of the one-dimensional operator's eigenvalues, from N round trips of
%! ## fields that are a unit sample along y.
%! n = 128; lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n); a = sqrt (2 * lambda * L);
%! x = ((0:n-1) - n / 2) * dx;
%! w = double (abs (x) < a);
%! steps = {{'RWMultIntensity', w(:) * w}, {'RWForvard', L}};
%! F0 = RWBegin (n * dx, lambda, n);
%! c = n / 2 + 1;
%! M = zeros (n);
%! for j = 1:n
%!   F = F0;
%!   F(:, 1:n) = 0;
%!   F(c, j) = 1;
%!   G = RWSystem (steps, F);
%!   M(:, j) = G(c, 1:n).';   # (M_y delta)(c) times column j of M_x
%! end
%! ## M = alpha M_x with alpha = (M_y delta)(c), and M_y = M_x, so |alpha|^2 = |M(c, c)|.
%! s = sort (abs (eig (M)), 'descend');
%! g2 = sort (reshape (s(1:6) * s(1:6)', [], 1), 'descend') / abs (M(c, c));
%! [~, g] = RWModes (steps, F0, 4, 'tol', 1e-10);
%! assert (abs (abs (g) ./ g2(1:4) - 1) < 1e-8, mat2str (abs (g) ./ g2(1:4) - 1, 3));

%!test
%! ## Options: tol alone, a real scalar between 0 and 1.
%! [steps, F0] = resonator (16, 0.5, true);
%! keep = F0 + 0;
%! cases = {
%!   {'tol'},                     'Options come in pairs: a name and its value.'
%!   {'tols', 1e-6},              "Unknown option 'tols' (the option is 'tol')."
%!   {'Tol', 1e-6},               "Unknown option 'Tol' (the option is 'tol')."
%!   {1e-6, 'tol'},               "An option name must be text (the option is 'tol')."
%!   {['tol'; 'tol'], 1e-6},      "An option name must be text (the option is 'tol')."
%! };
%! for v = {0, 1, -1e-6, 2, NaN, Inf, 1e-6i, [1e-6 1e-6], [], 'a', true, {1e-6}}
%!   cases(end+1, :) = {{'tol', v{1}}, 'tol must be a real scalar with 0 < tol < 1.'};
%! end
%! for j = 1:rows (cases)
%!   rw_assert_error (@() RWModes (steps, F0, 1, cases{j, 1}{:}), cases{j, 2});
%! end
%! assert (isequal (F0, keep));
%! [~, g] = RWModes (steps, F0, 1);
%! [~, g1] = RWModes (steps, F0, 1, 'tol', single (1e-8));
%! assert (abs (g1 - g) < 1e-7);

%!test
%! ## Refusals name the step.
%! [steps, F0] = resonator (16, 0.5, true);
%! keep = F0 + 0;
%! cases = {
%!   [steps, {{@RWGain, 1, 0.5, 1}}],               'step 4 (RWGain): Not linear: the modes need a linear round trip.'
%!   {{'RWNormal'}},                                'step 1 (RWNormal): Not linear: the modes need a linear round trip.'
%!   [steps, {{'RWInterpol', 0.01, 20, 0, 0, 0, 1}}], 'step 4 (RWInterpol): The round trip does not return to the grid of F0.'
%!   {{'RWFieldFFT', 1}, {'RWLens', 1, 0, 0}},      'step 1 (RWFieldFFT): The round trip does not return to the grid of F0.'
%!   {{'RWLens', 'a', 0, 0}},                       'step 1 (RWLens): Input must be real scalar.'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWModes (cases{k, 1}, F0, 2), cases{k, 2});
%! end
%! for k = {0, 2.5, 16^2 - 1, 'a', [1 2]}
%!   rw_assert_error (@() RWModes (steps, F0, k{1}), 'k must be a whole number from 1 to N^2 - 2.');
%! end
%! rw_assert_error (@() RWModes (steps, ones (3), 1), 'Input field is not a Raywright field.');
%! assert (isequal (F0, keep));
%! ## Forward and back through the Fourier plane returns to the grid.
%! [V, g] = RWModes ({{'RWFieldFFT', 1}, {'RWFieldFFT', -1}, steps{:}}, F0, 1);
%! assert (abs (g) > 0.5);

%!test
%! ## Round trips without modes to tell apart, and fields the solver cannot start from:
%! ## each refused with its reason, the input unchanged. A field whose ignored parameter
%! ## rows are not zero is a field as any command takes it.
%! [steps, F0] = resonator (16, 0.5, true);
%! keep = F0 + 0;
%! bad = @(r, c, v) subsasgn (F0, substruct ('()', {r, c}), v);
%! cases = {
%!   {{'RWForvard', 0.1}}, F0, 1, ...
%!     'The round trip loses no light: every mode has |g| = 1, so none stands out by its loss. Give the mirrors their edges (an aperture step, such as RWCircAperture).'
%!   {{'RWMultIntensity', zeros(16)}, {'RWForvard', 0.1}}, F0, 2, 'The round trip blocks all light: every mode has g = 0.'
%!   steps, bad(3, 4, NaN), 1, 'F0 holds samples that are not finite.'
%!   steps, bad(2, 17, 0), 1, 'F0''s grid needs a size and a wavelength that are positive and finite.'
%!   steps, bad(1, 17, 0), 1, 'F0''s grid needs a size and a wavelength that are positive and finite.'
%!   steps, bad(1, 17, Inf), 1, 'F0''s grid needs a size and a wavelength that are positive and finite.'
%!   steps, bad(2, 17, NaN), 1, 'F0''s grid needs a size and a wavelength that are positive and finite.'
%!   steps, F0, sparse(2), 'k must be a whole number from 1 to N^2 - 2.'
%!   steps, F0, NaN, 'k must be a whole number from 1 to N^2 - 2.'
%!   steps, F0, Inf, 'k must be a whole number from 1 to N^2 - 2.'
%!   steps, F0, int8(2), 'k must be a whole number from 1 to N^2 - 2.'
%!   ## a grid small enough to be solved densely
%!   {{'RWForvard', 0.1}}, RWBegin(0.01, 1e-6, 8), 1, ...
%!     'The round trip loses no light: every mode has |g| = 1, so none stands out by its loss. Give the mirrors their edges (an aperture step, such as RWCircAperture).'
%!   {{'RWMultIntensity', zeros(8)}}, RWBegin(0.01, 1e-6, 8), 1, 'The round trip blocks all light: every mode has g = 0.'
%! };
%! for j = 1:rows (cases)
%!   rw_assert_error (@() RWModes (cases{j, 1:3}), cases{j, 4});
%! end
%! assert (isequal (F0, keep));
%! ## A stable resonator whose low modes all lose almost nothing, asked for more than
%! ## 3000 round trips can tell apart.
%! n = 32; dx = sqrt (1e-6 / n); a = 2e-3;
%! crowded = {{'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}, {'RWLens', 1, 0, 0}, {'RWForvard', 1}};
%! message = rw_error_message (@() RWModes (crowded, RWBegin (n * dx, 1e-6, n), 6, 'tol', 1e-10));
%! assert (regexp (message, ['^No convergence within 3000 round trips \([0-5] of the 6 modes converged at ' ...
%!                           'tol 1e-10\): raise tol, ask for fewer modes, or make the modes'' losses more distinct\.$']));
%! ## Samples of 1e200 start it as well as samples of 1; rows 6 to N of the parameter
%! ## column are ignored.
%! [~, g] = RWModes (steps, F0, 2, 'tol', 1e-6);
%! huge = F0;
%! huge(:, 1:16) *= 1e200;
%! [~, g_huge] = RWModes (steps, huge, 2, 'tol', 1e-6);
%! assert (g_huge, g, 1e-12);
%! [~, g_rows] = RWModes (steps, bad (9, 17, 3), 2, 'tol', 1e-6);
%! assert (isequal (g_rows, g));

%!test
%! ## Under an address-space cap its basis does not fit in: "Not enough memory.", the
%! ## session goes on and, the cap lifted, the same call gives the same bits.
%! [status, rc] = system ('prlimit --version');
%! if (status != 0 || ! isempty (strfind (getenv ('LD_PRELOAD'), 'asan')))
%!   printf ('SKIP: no prlimit, or under AddressSanitizer\n');
%!   return;
%! end
%! file = [tempname() '.m'];
%! fid = fopen (file, 'w');
%! fprintf (fid, 'addpath (''%s'');\n', fileparts (which ('RWModes')));
%! fprintf (fid, '%s\n', ...
%!   'n = 512; trip = {{''RWCircAperture'', 1e-3, 0, 0}, {''RWLens'', 1, 0, 0}, {''RWForvard'', 1}};', ...
%!   'F0 = RWBegin (n * sqrt (1e-6 / n), 1e-6, n);', ...
%!   '[~, g] = RWModes (trip, F0, 2, ''tol'', 1e-4);', ...
%!   'status = fileread (''/proc/self/status'');', ...
%!   'vm = 1024 * str2double (regexp (status, ''VmSize:\s*(\d+)'', ''tokens'', ''once''){1});', ...
%!   'system (sprintf (''prlimit --pid %d --as=%d:'', getpid (), round (vm + 8e6)));', ...
%!   'try, RWModes (trip, F0, 2, ''tol'', 1e-4); disp (''NO-MESSAGE''); catch err, disp (err.message); end', ...
%!   'system (sprintf (''prlimit --pid %d --as=unlimited:'', getpid ()));', ...
%!   '[~, again] = RWModes (trip, F0, 2, ''tol'', 1e-4);', ...
%!   'printf (''SAME %d\n'', isequal (again, g));');
%! fclose (fid);
%! [status, out] = system (sprintf ('timeout -s KILL 300 %s --no-gui --norc --quiet --no-history %s 2>&1', ...
%!                                  fullfile (OCTAVE_HOME, 'bin', 'octave-cli'), file));
%! delete (file);
%! assert (status, 0, out);
%! assert (! isempty (strfind (out, 'RWModes: Not enough memory.')), out);
%! assert (! isempty (strfind (out, 'SAME 1')), out);
