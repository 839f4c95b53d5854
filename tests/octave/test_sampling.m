% RWSampling: its advice is predictive. Over a table of set-ups each propagator is
% compared with an accurate reference (the closed-form Gaussian beam, the Fresnel-integral
% field of a rectangle, a disc on a grid four times finer and four times wider); where
% the advisor says ok the relative L2 error over the grid is at most 0.05, where the
% error exceeds 0.2 it does not say ok, and where the error is below 0.01 with the light
% well inside the grid it says ok.

%!function [x, y] = grid_xy (n, L, spacing)
%!  [x, y] = meshgrid (((0:n-1) - floor (n / 2)) * spacing);
%!endfunction

%!function U = gauss_beam (z, w, f, lambda, x, y)
%!  ## exp(-r^2/w^2) times a thin lens of focal length f (Inf: none), after z, in the
%!  ## Fresnel approximation, with the constant phase exp(i 6.283185308 z / lambda).
%!  q0 = -1i * pi * w^2 / lambda;
%!  if (isfinite (f))
%!    q0 = 1 / (1 / q0 - 1 / f);
%!  end
%!  U = (q0 / (q0 + z)) * exp (1i * pi * (x.^2 + y.^2) / (lambda * (q0 + z))) ...
%!      * exp (1i * 6.283185308 * z / lambda);
%!endfunction

%!function F = fresnel_cs (t)
%!  ## C(t) + i S(t) through the complex error function.
%!  F = ((1 + 1i) / 2) * erf ((sqrt (pi) / 2) * (1 - 1i) * t);
%!endfunction

%!function U = square_hole (z, w, lambda, x, y)
%!  ## A square hole of side w after z: a product of Fresnel-integral differences.
%!  s = sqrt (2 / (lambda * z));
%!  U = (fresnel_cs (s * (w/2 - x)) - fresnel_cs (s * (-w/2 - x))) ...
%!      .* (fresnel_cs (s * (w/2 - y)) - fresnel_cs (s * (-w/2 - y))) ...
%!      / 2i * exp (1i * 6.283185308 * z / lambda);
%!endfunction

%!function U = round_hole (z, R, n, L, lambda)
%!  ## A disc of radius R after z: RWForvard on a grid of 16 n samples four times wider
%!  ## (spacing a quarter), each cell weighted by its covered area (4 x 4 subsamples),
%!  ## read at the samples of the n-point grid.
%!  m = 16 * n;
%!  d = L / (4 * n);
%!  A = zeros (m);
%!  for a = ((0:3) + 0.5) / 4 - 0.5
%!    for b = ((0:3) + 0.5) / 4 - 0.5
%!      [x, y] = grid_xy (m, 4 * L, d);
%!      A += ((x + a * d).^2 + (y + b * d).^2 <= R^2) / 16;
%!    end
%!  end
%!  G = RWForvard (z, rw_field (A, 4 * L, lambda));
%!  k = 4 * (0:n-1) + 6 * n + 1;
%!  U = G(k, k);
%!endfunction

%!function [F, U] = set_up (c, L, lambda, z)
%!  ## The input field on the elements' grid (x = (k - n/2) L/n) and the reference field
%!  ## at the same sample positions after z.
%!  n = c.n;
%!  [x, y] = grid_xy (n, L, L / n);
%!  switch (c.kind)
%!    case 'gauss'
%!      F = rw_field (gauss_beam (0, c.w, c.f, lambda, x, y), L, lambda);
%!      U = gauss_beam (z, c.w, c.f, lambda, x, y);
%!    case 'square'
%!      F = RWRectAperture (c.w, c.w, 0, 0, 0, RWBegin (L, lambda, n));
%!      U = square_hole (z, c.w, lambda, x, y);
%!    case 'disc'
%!      F = RWCircAperture (c.w, 0, 0, RWBegin (L, lambda, n));
%!      U = round_hole (z, c.w, n, L, lambda);
%!  end
%!endfunction

%!test
%! ## The predictive table. Widths in cells, distances in critical distances z_c.
%! L = 0.01; lambda = 1e-6;
%! g = @(w, f, n, zr, leaves) struct ('kind', 'gauss', 'w', w * L / n, 'f', f, 'n', n, 'zr', zr, 'leaves', leaves);
%! sq = @(w, n, zr) struct ('kind', 'square', 'w', w * L / n, 'f', Inf, 'n', n, 'zr', zr, 'leaves', NaN);
%! disc = @(r, n, zr) struct ('kind', 'disc', 'w', r * L / n, 'f', Inf, 'n', n, 'zr', zr, 'leaves', NaN);
%! zc = @(n) L^2 / (n * lambda);
%! cases = {g(4, Inf, 64, 0.1, false), ...          # small beam, short distance
%!          g(8, Inf, 64, 4, false), ...            # narrow band beyond the critical distance
%!          g(2, Inf, 64, 4, true), ...             # spreads to the grid's edge
%!          g(2, Inf, 64, 1, false), ...            # coarse: two cells per waist
%!          g(21.3, Inf, 128, 3, false), ...
%!          g(42.7, Inf, 256, 0.02, false), ...     # fine grid, very short distance
%!          g(16, 2 * zc(128), 128, 1.8, false), ...  # focusing, before the focus
%!          g(16, 2 * zc(128), 128, 6, NaN), ...    # through the focus and beyond
%!          g(10, 0.25 * zc(64), 64, 0.2, NaN), ... # focusing, lens phase too steep for the grid
%!          sq(41, 64, 0.2), sq(41, 64, 2), sq(21, 128, 4), sq(81, 256, 0.05), ...
%!          disc(16, 64, 0.3), disc(16, 128, 3)};
%! printf ('\n  %-6s %5s %4s %6s | %-15s | %-15s | %-15s | leaves\n', 'set-up', 'width', 'N', 'z/z_c', ...
%!         'RWForvard', 'RWFresnel', 'RWForward');
%! printf ('  %-6s %5s %4s %6s | %-15s | %-15s | %-15s |\n', '', 'cells', '', '', ...
%!         'error pred ok', 'error pred ok', 'error pred ok');
%! names = {'RWForvard', 'RWFresnel', 'RWForward'};
%! for k = 1:numel (cases)
%!   c = cases{k};
%!   n = c.n;
%!   z = c.zr * zc(n);
%!   [F, U] = set_up (c, L, lambda, z);
%!   keep = F + 0;
%!   S = RWSampling (z, F);
%!   assert (isequal (F, keep));
%!   results = {RWForvard(z, F), RWFresnel(z, F), ...
%!              RWForward(z, L, n, F) * exp(1i * 6.283185308 * z / lambda)};  # it leaves out exp(ikz)
%!   err = cellfun (@(G) norm (G(:, 1:n) - U, 'fro') / norm (U, 'fro'), results);
%!   ok = [S.forvard_ok, S.fresnel_ok, S.forward_ok];
%!   predicted = [S.forvard_error, S.fresnel_error, S.forward_error];
%!   inner = abs ((0:n-1) - floor (n / 2)) < 0.4 * n;
%!   inside = 1 - sum (sum (abs (U(inner, inner)).^2)) / sum (abs (U(:)).^2) < 1e-4;
%!   cells = c.w / (L / n);
%!   printf ('  %-6s %5.1f %4d %6.2f |', c.kind, cells, n, c.zr);
%!   tags = {'', 'ok'}(ok + 1);
%!   for p = 1:3
%!     printf (' %6.4f %5.3f %-2s |', err(p), predicted(p), tags{p});
%!   end
%!   printf (' %d\n', S.leaves_grid);
%!   where = sprintf ('%s of %d cells, N = %d, z = %g z_c', c.kind, round (cells), n, c.zr);
%!   for p = 1:3
%!     if (ok(p))
%!       assert (err(p) <= 0.05, sprintf ('%s says ok, error %.3f: %s', names{p}, err(p), where));
%!     end
%!     if (err(p) > 0.2)
%!       assert (! ok(p), sprintf ('%s error %.3f said ok: %s', names{p}, err(p), where));
%!     end
%!     if (err(p) < 0.01 && inside)
%!       assert (ok(p), sprintf ('%s error %.4f not said ok: %s', names{p}, err(p), where));
%!     end
%!   end
%!   if (! isnan (c.leaves))
%!     assert (S.leaves_grid, c.leaves, where);
%!   end
%! end
