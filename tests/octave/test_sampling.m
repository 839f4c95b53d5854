% RWSampling: its advice is predictive, for both of its judgements. Over tables of set-ups
% each propagator is compared with an accurate reference (the closed-form Gaussian beam,
% the Fresnel-integral field of a rectangle, the Airy pattern, the same set-up on a grid
% four times finer and four times wider); where the advisor says ok the measured error is
% at most 5/3 of the tolerance, where it exceeds 0.2 it does not say ok, and where it is
% below a third of the tolerance with the light well inside the grid it says ok. The
% field judgement ('field') measures the relative L2 error of the complex field over the
% grid; the intensity judgement (the default) the relative L2 error of the intensity over
% the brightest samples holding 99% of the reference's power on the grid, or the power
% beyond the grid's edge, whichever is larger. Followed, its suggestions work.

%!function [x, y] = grid_xy (n, L, spacing)
%!  [x, y] = meshgrid (((0:n-1) - floor (n / 2)) * spacing);
%!endfunction

%!function e = intensity_error (G, U)
%!  ## Relative L2 error of the intensity over the brightest samples of the reference U
%!  ## holding 99% of its power on the grid.
%!  I0 = abs (U).^2;
%!  I1 = abs (G).^2;
%!  s = sort (I0(:), 'descend');
%!  c = cumsum (s);
%!  R = I0 >= s(find (c >= 0.99 * c(end), 1));
%!  e = norm (I1(R) - I0(R)) / norm (I0(R));
%!endfunction

%!function F = grating (F, d)
%!  ## An amplitude grating 0.5 (1 + cos(2 pi x / d)) along x: exactly periodic on a grid
%!  ## that holds whole periods.
%!  n = rows (F);
%!  x = ((0:n-1) - floor (n / 2)) * real (F(1, end)) / n;
%!  F = RWMultIntensity (repmat ((0.5 * (1 + cos (2 * pi * x / d))).^2, n, 1), F);
%!endfunction

%!function F = resonator_mode (F, a, Rm, d, trips)
%!  ## The mode of a plane-concave resonator (flat mirror, length d, concave mirror of
%!  ## radius Rm behind a circular aperture of radius a) after `trips` round trips.
%!  for k = 1:trips
%!    F = RWForvard (d, RWCircAperture (a, 0, 0, RWLens (Rm / 2, 0, 0, RWForvard (d, F))));
%!    [F, ~] = RWNormal (F);
%!  end
%!endfunction

%!function [U, Ubig, window] = reference (c, F, z, L)
%!  ## The set-up on a grid four times finer and four times wider (periodic: finer only;
%!  ## 'samples': the field's own samples, four times wider), propagated by RWForvard;
%!  ## U at the samples of F's grid, Ubig all of it, window F's grid within it. Its scale
%!  ## and phase are fitted to F's samples (a resonator's mode has its own).
%!  n = rows (F);
%!  switch (c.reference)
%!    case 'periodic'
%!      B = c.build (L, 4 * n); idx = 4 * (0:n-1) + 1;
%!    case 'samples'
%!      B = RWPad (4 * n, F); idx = (0:n-1) + 3 * n / 2 + 1;
%!    otherwise
%!      B = c.build (4 * L, 16 * n); idx = 4 * (0:n-1) + 6 * n + 1;
%!  end
%!  A = B(idx, idx);
%!  alpha = (A(:)' * reshape (F(:, 1:n), [], 1)) / (A(:)' * A(:));
%!  G = RWForvard (z, B);
%!  Ubig = alpha * G(:, 1:end-1);
%!  U = Ubig(idx, idx);
%!  window = idx(1):idx(end);
%!endfunction

%!function m = measured (G, U, Ubig, window, periodic)
%!  ## The two measured errors of an output G: the field's relative L2 error over the
%!  ## grid; the intensity's over the brightest 99%, or the reference's power beyond the
%!  ## grid if larger (none for a periodic object).
%!  n = rows (U);
%!  m.field = norm (G(:, 1:n) - U, 'fro') / norm (U, 'fro');
%!  m.outside = 0;
%!  if (! periodic)
%!    m.outside = max (0, 1 - sum (sum (abs (Ubig(window, window)).^2)) / sum (abs (Ubig(:)).^2));
%!  end
%!  m.intensity = max (intensity_error (G(:, 1:n), U), m.outside);
%!endfunction

%!function F = binary_grating (F, d, e)
%!  ## Bars of period d along x, open for half of it, their edges at -e + k d / 2; a
%!  ## sample on an edge takes half the amplitude.
%!  n = rows (F);
%!  x = ((0:n-1) - floor (n / 2)) * real (F(1, end)) / n;
%!  t = mod ((x + e) / d, 1);
%!  v = double (t > 1e-9 & t < 0.5 - 1e-9) + 0.5 * (abs (t) < 1e-9 | abs (t - 1) < 1e-9 | abs (t - 0.5) < 1e-9);
%!  F = RWMultIntensity (repmat (v.^2, n, 1), F);
%!endfunction

%!function F = cell_square (F, side, shift)
%!  ## A square hole of the given side centred at (shift, shift); a sample on its edge
%!  ## takes half the amplitude along that axis.
%!  n = rows (F);
%!  x = ((0:n-1) - floor (n / 2)) * real (F(1, end)) / n;
%!  t = abs (x - shift) - side / 2;
%!  h = 1e-6 * real (F(1, end)) / n;
%!  v = double (t < -h) + 0.5 * (abs (t) <= h);
%!  F = RWMultIntensity ((v' * v).^2, F);
%!endfunction

%!function F = fox_li (F, a, d, R, transits)
%!  ## `transits` passes between two mirrors of radius a, d apart (focal length R/2 each;
%!  ## Inf: plane), the last step each mirror's hard edge.
%!  for k = 1:transits
%!    F = RWForvard (d, F);
%!    if (isfinite (R))
%!      F = RWLens (R / 2, 0, 0, F);
%!    end
%!    F = RWCircAperture (a, 0, 0, F);
%!    [F, ~] = RWNormal (F);
%!  end
%!endfunction

%!function c = set_up_case (name, n, z, build, reference)
%!  c = struct ('name', name, 'n', n, 'z', z, 'build', build, 'reference', reference);
%!endfunction

%!function cases = setup_table ()
%!  ## Hard apertures and slits at Fresnel numbers 0.5 to 50, coarse and fine grids, a lens
%!  ## to its focus, a resonator's mode, a grating with and without 'periodic', Gaussian
%!  ## beams short and long. Lengths are absolute: the same set-up on any grid.
%!  lambda = 1e-6; a = 0.01 / 8;
%!  nf = @(NF) a^2 / (lambda * NF);
%!  B = @(L, n) RWBegin (L, lambda, n);
%!  disc = @(L, n) RWCircAperture (a, 0, 0, B(L, n));
%!  square = @(L, n) RWRectAperture (2 * a, 2 * a, 0, 0, 0, B(L, n));
%!  slit = @(L, n) RWRectAperture (2 * a, 0.005, 0, 0, 0, B(L, n));
%!  gauss = @(w) @(L, n) RWGaussAperture (w, 0, 0, 1, B(L, n));
%!  talbot = 2 * (0.01 / 8)^2 / lambda;
%!  e = 0.01 / 128;   # half a cell of the 64-sample grid: a cut along the edges of its cells
%!  cases = [set_up_case('disc', 64, nf(0.5), disc, 'fine'), set_up_case('disc', 64, nf(5), disc, 'fine'), ...
%!           set_up_case('disc', 64, nf(50), disc, 'fine'), set_up_case('disc', 128, nf(5), disc, 'fine'), ...
%!           set_up_case('disc', 32, nf(5), disc, 'fine'), ...
%!           set_up_case('square', 64, nf(0.5), square, 'fine'), set_up_case('square', 64, nf(5), square, 'fine'), ...
%!           set_up_case('square', 64, nf(50), square, 'fine'), ...
%!           set_up_case('slit', 64, nf(1), slit, 'fine'), set_up_case('slit', 64, nf(10), slit, 'fine'), ...
%!           set_up_case('focus', 64, 0.5, @(L, n) RWLens (0.5, 0, 0, RWCircAperture (2 * a, 0, 0, B(L, n))), 'fine'), ...
%!           set_up_case('mode', 64, 0.3, @(L, n) resonator_mode (B(L, n), 1.5 * a, 2, 0.3, 40), 'samples'), ...
%!           set_up_case('grating', 64, talbot, @(L, n) grating (B(L, n), 0.01 / 8), 'periodic'), ...
%!           set_up_case('grating', 64, talbot / 4, @(L, n) RWRectAperture (0.01, 0.01, -e, -e, 0, grating (B(L, n), 0.01 / 8)), 'fine'), ...
%!           set_up_case('gauss', 64, 0.05, gauss(0.01 / 16), 'fine'), set_up_case('gauss', 64, 3, gauss(0.01 / 16), 'fine'), ...
%!           set_up_case('gauss', 32, 0.2, gauss(0.01 / 40), 'fine'), set_up_case('gauss', 128, 0.2, gauss(0.01 / 16), 'fine')];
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
%!          g(16, -zc(128), 128, 2, true), ...      # diverging to the grid's edge
%!          g(3, Inf, 256, 1, false), ...           # fine detail on a fine grid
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
%!   S = RWSampling (z, F, 'field');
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

%!test
%! ## Following the suggestion: a beam that spreads to the edge of a coarse grid, put on
%! ## the suggested grid (same beam, same spacing or finer), is then judged ok and is.
%! L = 0.01; lambda = 1e-6; n = 64; w = 2 * L / n; z = 4 * L^2 / (n * lambda);
%! [x, y] = grid_xy (n, L, L / n);
%! S = RWSampling (z, rw_field (gauss_beam (0, w, Inf, lambda, x, y), L, lambda), 'field');
%! assert (! S.forvard_ok && S.leaves_grid);
%! assert (S.suggested_size > L);
%! assert (S.suggested_size / S.suggested_n <= L / n * (1 + 1e-12));
%! m = S.suggested_n;
%! [x, y] = grid_xy (m, S.suggested_size, S.suggested_size / m);
%! F = rw_field (gauss_beam (0, w, Inf, lambda, x, y), S.suggested_size, lambda);
%! T = RWSampling (z, F, 'field');
%! assert (T.forvard_ok && ! T.leaves_grid);
%! G = RWForvard (z, F);
%! U = gauss_beam (z, w, Inf, lambda, x, y);
%! assert (norm (G(:, 1:m) - U, 'fro') / norm (U, 'fro') < 0.01);
%! assert (T.suggested_size, S.suggested_size);
%! assert (T.suggested_n, m);

%!test
%! ## A focusing beam whose lens phase the grid cannot hold: the focus is found from the
%! ## phase of the resolved core, and the suggestion is spherical coordinates. Done so,
%! ## RWLensForvard with the lens as the coordinate system matches the closed form.
%! L = 0.01; lambda = 1e-6; n = 64; zc = L^2 / (n * lambda);
%! w = 10 * L / n; f = 0.25 * zc; z = 0.2 * zc;
%! [x, y] = grid_xy (n, L, L / n);
%! S = RWSampling (z, rw_field (gauss_beam (0, w, f, lambda, x, y), L, lambda), 'field');
%! assert (! (S.forvard_ok || S.fresnel_ok || S.forward_ok));
%! assert (S.focus_distance, f, 0.02 * f);
%! assert (! isempty (strfind (S.suggestion, 'RWLensForvard')));
%! G = RWLensForvard (f, z, rw_field (gauss_beam (0, w, Inf, lambda, x, y), L, lambda));
%! s = real (G(1, end));
%! [xs, ys] = grid_xy (n, s, s / n);
%! U = gauss_beam (z, w, f, lambda, xs, ys);
%! V = RWConvert (G)(:, 1:n);
%! V = V * exp (-1i * angle (sum (V(:) .* conj (U(:)))));  # the spherical propagators keep no constant phase
%! assert (norm (V - U, 'fro') / norm (U, 'fro') < 0.05);

%!test
%! ## The report: its fields and kinds, the grid's own numbers, a real field judged as
%! ## its complex twin, the input unchanged.
%! L = 0.01; lambda = 1e-6; n = 64; w = 0.00125;
%! [x, y] = grid_xy (n, L, L / n);
%! F = RWMultIntensity (abs (gauss_beam (0, w, Inf, lambda, x, y)).^2, RWBegin (L, lambda, n));
%! keep = F + 0;
%! S = RWSampling (4, F);
%! assert (isequal (F, keep));
%! assert (fieldnames (S)', {'spacing', 'critical_distance', 'judged', 'tolerance', 'periodic', ...
%!   'forvard_ok', 'fresnel_ok', 'forward_ok', 'forvard_reason', 'fresnel_reason', 'forward_reason', ...
%!   'forvard_intensity_error', 'fresnel_intensity_error', 'forward_intensity_error', ...
%!   'forvard_intensity_ok', 'fresnel_intensity_ok', 'forward_intensity_ok', ...
%!   'forvard_error', 'fresnel_error', 'forward_error', 'forvard_field_ok', 'fresnel_field_ok', ...
%!   'forward_field_ok', 'leaves_grid', 'lost_fraction', 'wrapped_fraction', 'extent', ...
%!   'predicted_extent', 'bandwidth', 'focus_distance', 'suggestion', 'suggested_call', ...
%!   'suggested_error', 'suggested_memory_mib', 'suggested_size', 'suggested_n', 'note', 'judged_by', 'seam'});
%! assert (S.judged_by, 'prediction');   # a smooth beam's verdict is predicted
%! assert (S.seam, false);
%! assert ([S.tolerance, S.periodic], [0.03, false]);
%! assert (S.judged, 'intensity');
%! assert (S.spacing, 0.01 / 64, 1e-18);
%! assert (S.critical_distance, 0.01^2 / (64 * 1e-6), 1e-12);
%! for name = {'forvard_ok', 'fresnel_ok', 'forward_ok', 'leaves_grid', 'forvard_field_ok', 'forvard_intensity_ok'}
%!   assert (islogical (S.(name{1})) && isscalar (S.(name{1})), name{1});
%! end
%! for name = {'forvard_reason', 'fresnel_reason', 'forward_reason', 'suggestion', 'suggested_call'}
%!   assert (ischar (S.(name{1})) && rows (S.(name{1})) == 1, name{1});
%! end
%! assert (S.forvard_ok && ! S.leaves_grid);
%! assert (strncmp (S.suggestion, 'Use RWForvard', 13));
%! assert (S.focus_distance, Inf);
%! assert (isempty (S.note));
%! assert (isreal (F));
%! assert (isequaln (RWSampling (4, complex (F)), S));
%! ## The beam (amplitude exp(-r^2/w^2)) holds 99.9% of its power within 1.645 w on
%! ## each axis; after z the prediction bounds the closed-form w(z) from above.
%! assert (S.extent, 1.645 * w, 0.1 * w);
%! wz = w * sqrt (1 + (4 * lambda / (pi * w^2))^2);
%! assert (S.predicted_extent >= 1.6 * wz && S.predicted_extent <= 1.5 * 1.645 * wz);

%!test
%! ## A bare call prints the report and returns nothing.
%! F = RWGaussAperture (0.00125, 0, 0, 1, RWBegin (0.01, 1e-6, 64));
%! printed = evalc ('RWSampling (40, F)');
%! for word = {'RWSampling: z = 40', 'RWForvard  NOT', 'RWFresnel', 'RWForward', 'reaches the grid''s edge', 'suggestion: '}
%!   assert (! isempty (strfind (printed, word{1})), word{1});
%! end
%! assert (isempty (strfind (printed, 'ans')));

%!test
%! ## Fields the propagators do not treat as free-space light: in the Fourier domain none
%! ## is judged; in spherical coordinates none is ok, and the light is described as
%! ## RWConvert returns it.
%! F = RWGaussAperture (0.002, 0, 0, 1, RWBegin (0.01, 1e-6, 64));
%! S = RWSampling (0.5, RWFieldFFT (1, F));
%! assert ([S.forvard_ok, S.fresnel_ok, S.forward_ok], false (1, 3));
%! assert (isnan ([S.forvard_error, S.fresnel_error, S.forward_error]));
%! assert (! isempty (strfind (S.forvard_reason, 'Fourier domain')));
%! assert (! isempty (strfind (S.suggestion, 'RWFieldFFT')));
%! G = RWLensForvard (2, 0.5, F);
%! S = RWSampling (0.5, G);
%! assert ([S.forvard_ok, S.fresnel_ok, S.forward_ok], false (1, 3));
%! assert (! isempty (strfind (S.fresnel_reason, 'spherical coordinates')));
%! assert (! isempty (strfind (S.suggestion, 'RWConvert')));
%! assert (! isempty (S.note));
%! C = RWSampling (0.5, RWConvert (G));
%! assert (S.focus_distance, C.focus_distance, 1e-6 * abs (C.focus_distance));  # RWConvert takes 2 pi as 6.2831852
%! assert (S.extent, C.extent);

%!test
%! ## Distances each command refuses or passes through unchanged.
%! F = RWGaussAperture (0.002, 0, 0, 1, RWBegin (0.01, 1e-6, 64));
%! S = RWSampling (0, F);
%! assert ([S.forvard_ok, S.fresnel_ok, S.forward_ok], [true, false, true]);
%! assert ([S.forvard_error, S.forward_error], [0, 0]);
%! assert (S.fresnel_reason, 'RWFresnel needs z > 0');
%! S = RWSampling (-0.5, F);
%! assert ([S.forvard_ok, S.fresnel_ok, S.forward_ok], [true, false, false]);
%! F(:, 1:64) = 0;
%! S = RWSampling (0.5, F);
%! assert ([S.forvard_ok, S.fresnel_ok, S.forward_ok], true (1, 3));

%!test
%! ## Bad input: a clear error naming the problem.
%! F = RWBegin (0.01, 1e-6, 16);
%! G = F; G(2, end) = 0;                 # wavelength 0
%! H = F; H(1, end) = Inf;               # grid size not finite
%! K = F; K(3, 3) = NaN;
%! cases = {{1, 'abc'}, 'Input field is not a Raywright field.';
%!          {1, ones(16, 17)}, 'Input field is not a Raywright field.';
%!          {1, single(F)}, 'Input field is not a Raywright field.';
%!          {1, F(:, 1:16)}, 'Input field is not a Raywright field.';
%!          {[1 2], F}, 'Input must be real scalar.';
%!          {NaN, F}, 'Propagation distance must be finite.';
%!          {-Inf, F}, 'Propagation distance must be finite.';
%!          {1, G}, 'The field''s size must be finite and nonzero and its wavelength positive.';
%!          {1, H}, 'The field''s size must be finite and nonzero and its wavelength positive.';
%!          {1, K}, 'The field''s samples must be finite.'};
%! for k = 1:rows (cases)
%!   args = cases{k, 1};
%!   for nout = [0 1]
%!     rw_assert_error (@() RWSampling (args{:}), cases{k, 2}, nout);
%!   end
%! end

%!test
%! ## The same rules over a seeded sweep of Gaussian beams, any width (1.5 to 40 cells),
%! ## distance (0.01 to 10 z_c), offset, tilt (up to 0.3 of the band edge) and lens,
%! ## against the closed form; set-ups whose input the grid already cuts are skipped.
%! L = 0.01; lambda = 1e-6;
%! rand ('seed', 3);
%! judged = 0;
%! for k = 1:150
%!   n = [64 128 256](randi (3));
%!   cells = exp (log (1.5) + rand * log (40 / 1.5));
%!   zr = exp (log (0.01) + rand * log (1000));
%!   x0 = (rand - 0.5) * 0.5 * L;
%!   f0 = (rand - 0.5) * 0.6 * n / (2 * L);
%!   lens = Inf;
%!   if (rand < 0.3)
%!     lens = (2 * (rand > 0.5) - 1) * exp (log (0.2) + rand * log (50)) * L^2 / (n * lambda);
%!   end
%!   z = zr * L^2 / (n * lambda);
%!   w = cells * L / n;
%!   q0 = -1i * pi * w^2 / lambda;
%!   if (isfinite (lens))
%!     q0 = 1 / (1 / q0 - 1 / lens);
%!   end
%!   beam = @(x, y) exp (1i * pi * ((x - x0).^2 + y.^2) / (lambda * q0) + 2i * pi * f0 * x);
%!   [x, y] = grid_xy (n, L, L / n);
%!   [xw, yw] = grid_xy (3 * n, 3 * L, L / n);
%!   U0 = beam (x, y);
%!   if (1 - sum (abs (U0(:)).^2) / sum (sum (abs (beam (xw, yw)).^2)) > 1e-6)
%!     continue;
%!   end
%!   xc = x0 + lambda * z * f0;
%!   after = @(x, y) (q0 / (q0 + z)) * exp (1i * pi * ((x - xc).^2 + y.^2) / (lambda * (q0 + z)) ...
%!       + 2i * pi * f0 * x - 1i * pi * lambda * z * f0^2 + 1i * 6.283185308 * z / lambda);
%!   U = after (x, y);
%!   F = rw_field (U0, L, lambda);
%!   S = RWSampling (z, F, 'field');
%!   T = RWSampling (z, F);
%!   results = {RWForvard(z, F), RWFresnel(z, F), RWForward(z, L, n, F) * exp(1i * 6.283185308 * z / lambda)};
%!   err = cellfun (@(G) norm (G(:, 1:n) - U, 'fro') / norm (U, 'fro'), results);
%!   outside = max (0, 1 - sum (abs (U(:)).^2) / sum (sum (abs (after (xw, yw)).^2)));
%!   err_i = cellfun (@(G) max (intensity_error (G(:, 1:n), U), outside), results);
%!   ok = [S.forvard_ok, S.fresnel_ok, S.forward_ok];
%!   ok_i = [T.forvard_ok, T.fresnel_ok, T.forward_ok];
%!   inner = abs ((0:n-1) - floor (n / 2)) < 0.4 * n;
%!   inside = 1 - sum (sum (abs (U(inner, inner)).^2)) / sum (abs (U(:)).^2) < 1e-4;
%!   where = sprintf ('N = %d, %.1f cells, z = %.3g z_c, x0 = %.2f, f0 = %.0f, lens %.3g', n, cells, zr, x0, f0, lens);
%!   assert (! any (ok & err > 0.05), where);
%!   assert (! any (! ok & err < 0.01 & inside), where);
%!   assert (! any (ok_i & err_i > 0.05), ['intensity: ' where]);
%!   assert (! any (! ok_i & err_i < 0.01 & inside), ['intensity: ' where]);
%!   judged += 1;
%! end
%! assert (judged > 100);

%!test
%! ## Both judgements over the table of set-ups, each propagator against the same set-up
%! ## four times finer and wider. Printed: measured and predicted errors and verdicts.
%! L = 0.01; lambda = 1e-6; tol = 0.03;
%! names = {'RWForvard', 'RWFresnel', 'RWForward'};
%! printf ('\n  %-8s %4s %8s | %-9s | intensity: measured predicted ok | field: measured predicted ok\n', ...
%!         'set-up', 'N', 'z', 'command');
%! for c = setup_table ()
%!   F = c.build (L, c.n);
%!   periodic = strcmp (c.reference, 'periodic');
%!   opts = {};
%!   if (periodic)
%!     opts = {'periodic'};
%!   end
%!   S = RWSampling (c.z, F, opts{:});
%!   T = RWSampling (c.z, F, opts{:}, 'field');
%!   [U, Ubig, window] = reference (c, F, c.z, L);
%!   outs = {RWForvard(c.z, F), RWFresnel(c.z, F), RWForward(c.z, L, c.n, F) * exp(1i * 6.283185308 * c.z / lambda)};
%!   for p = 1:3
%!     m = measured (outs{p}, U, Ubig, window, periodic && p == 1);
%!     key = lower (names{p}(3:end));
%!     ok_i = S.([key '_ok']); ok_f = T.([key '_ok']);
%!     assert (ok_i, S.([key '_intensity_ok']));
%!     assert (ok_f, T.([key '_field_ok']));
%!     printf ('  %-8s %4d %8.3g | %-9s | %8.4f %8.4f %d | %8.4f %8.4f %d\n', c.name, c.n, c.z, names{p}, ...
%!             m.intensity, S.([key '_intensity_error']), ok_i, m.field, T.([key '_error']), ok_f);
%!     where = sprintf ('%s, %s, N = %d, z = %g', names{p}, c.name, c.n, c.z);
%!     inside = m.outside < 1e-4;
%!     for j = {{ok_i, m.intensity, 'intensity'}, {ok_f, m.field, 'field'}}
%!       [ok, e, what] = j{1}{:};
%!       assert (! ok || e <= 5 / 3 * tol, sprintf ('%s: says ok, measured %.3f: %s', what, e, where));
%!       assert (e <= 0.2 || ! ok, sprintf ('%s: measured %.3f said ok: %s', what, e, where));
%!       assert (ok || e >= tol / 3 || ! inside, sprintf ('%s: measured %.4f not said ok: %s', what, e, where));
%!     end
%!   end
%!   if (periodic)   # they do not treat the field as periodic, and say so
%!     assert (S.forvard_ok && ! S.fresnel_ok && ! S.forward_ok && ! T.fresnel_ok);
%!     assert (! isempty (strfind (S.fresnel_reason, 'periodic')) && ! isempty (strfind (T.forward_reason, 'periodic')));
%!     assert (S.wrapped_fraction, 0);
%!     assert (! RWSampling (c.z, F).forvard_ok);   # without 'periodic' the finite piece wraps
%!   end
%! end

%!test
%! ## Hard edges, periodic objects, resonator modes and foci, with 'tol' 0.01: each
%! ## propagator against the same set-up four times finer and four times wider (a periodic
%! ## object: four times finer over its periods; at the Talbot distance the object itself),
%! ## the three rules for both judgements. Which verdicts are measured, and the seam.
%! lambda = 1e-6; tol = 0.01;
%! names = {'RWForvard', 'RWFresnel', 'RWForward'};
%! B = @(L, n) RWBegin (L, lambda, n);
%! Lg = 0.004; d = Lg / 16; zt = 2 * d^2 / lambda;    # 16 periods of 16 samples on N = 256
%! bars = @(L, n) binary_grating (B(L, n), d, Lg / 512);   # edges on the 256 grid's cell edges
%! d3 = Lg / 10.3;                                     # the grid cuts the 11th period
%! cut = @(L, n) RWMultIntensity (repmat (double (mod (((0:n-1) - floor (n / 2)) * L / n, d3) < d3 / 2), n, 1), B(L, n));
%! s = 0.01 / 128;                                     # the square: 40 cells, edges on cells
%! square = @(L, n) cell_square (B(L, n), 40 * s, -s / 2);
%! hole = @(f) @(L, n) RWLens (f, 0, 0, RWCircAperture (0.002, 0, 0, B(L, n)));
%! plane = @(L, n) fox_li (B(L, n), 0.001, 0.5, Inf, 40);
%! round_mirrors = @(L, n) fox_li (B(L, n), 0.0015, 0.3, 2, 40);
%! tilted = @(L, n) RWMultPhase (repmat (2 * pi * 5e3 * ((0:n-1) - n / 2) * L / n, n, 1), ...
%!                                RWGaussAperture (0.0005, 0, 0, 1, B(L, n)));
%! ## Narrow smooth pulses, 16 samples apart: beyond the band, no hard edge, predicted.
%! pulses = @(L, n) RWMultIntensity (repmat (exp (-2 * (mod (((0:n-1) - n / 2) * L / n + d / 2, d) - d / 2).^2 / (0.6 * L / 256)^2), n, 1), B(L, n));
%! cases = {set_up_case('bars z_T', 256, zt, bars, 'periodic'), ...
%!          set_up_case('pulses z_T', 256, zt, pulses, 'talbot'), ...
%!          set_up_case('pulses z_T/3', 256, zt / 3, pulses, 'periodic'), ...
%!          set_up_case('bars z_T/2', 256, zt / 2, bars, 'periodic'), ...
%!          set_up_case('bars z_T/4', 256, zt / 4, bars, 'periodic'), ...
%!          set_up_case('cut bars', 256, 2 * d3^2 / lambda, cut, 'talbot'), ...
%!          set_up_case('square', 128, 0.1 * 0.01^2 / (128 * lambda), square, 'fine'), ...
%!          set_up_case('square', 128, 0.01^2 / (128 * lambda), square, 'fine'), ...
%!          set_up_case('focus f/50', 256, 0.2, hole(0.2), 'fine'), ...
%!          set_up_case('focus f/12', 256, 0.05, hole(0.05), 'fine'), ...
%!          set_up_case('plane mode', 256, 0.5, plane, 'fine'), ...
%!          set_up_case('round mode', 128, 0.3, round_mirrors, 'fine'), ...
%!          set_up_case('leaves', 128, 1.6, tilted, 'fine')};
%! L = {Lg, Lg, Lg, Lg, Lg, Lg, 0.01, 0.01, 0.008, 0.008, 0.01, 0.008, 0.01};
%! printf ('\n  %-11s %4s %8s | %-9s | intensity: measured said ok | field: measured said ok | by\n', 'set-up', 'N', 'z', 'command');
%! for k = 1:numel (cases)
%!   c = cases{k};
%!   F = c.build (L{k}, c.n);
%!   opts = {'tol', tol};
%!   if (any (strcmp (c.reference, {'periodic', 'talbot'})))
%!     opts(end+1) = 'periodic';
%!   end
%!   S = RWSampling (c.z, F, opts{:});
%!   T = RWSampling (c.z, F, opts{:}, 'field');
%!   if (strcmp (c.reference, 'talbot'))   # a periodic object images itself at z_T
%!     U = F(:, 1:end-1) * exp (1i * 6.283185308 * c.z / lambda); Ubig = U; window = 1:c.n;
%!   else
%!     [U, Ubig, window] = reference (c, F, c.z, L{k});
%!   end
%!   outs = {RWForvard(c.z, F), RWFresnel(c.z, F), RWForward(c.z, L{k}, c.n, F) * exp(1i * 6.283185308 * c.z / lambda)};
%!   periodic = strcmp (c.reference, 'periodic');
%!   for p = 1:3
%!     m = measured (outs{p}, U, Ubig, window, periodic && p == 1);
%!     key = lower (names{p}(3:end));
%!     ok_i = S.([key '_ok']); ok_f = T.([key '_ok']);
%!     printf ('  %-11s %4d %8.3g | %-9s | %8.4f %d | %8.4f %d | %s\n', c.name, c.n, c.z, names{p}, ...
%!             m.intensity, ok_i, m.field, ok_f, S.judged_by);
%!     where = sprintf ('%s, %s, N = %d, z = %g', names{p}, c.name, c.n, c.z);
%!     inside = m.outside < 1e-4;
%!     for j = {{ok_i, m.intensity, 'intensity', S}, {ok_f, m.field, 'field', T}}
%!       [ok, e, what, R] = j{1}{:};
%!       assert (! ok || e <= 5 / 3 * tol, sprintf ('%s: says ok, measured %.4f: %s', what, e, where));
%!       assert (e <= 0.2 || ! ok, sprintf ('%s: measured %.3f said ok: %s', what, e, where));
%!       assert (ok || e >= tol / 3 || ! inside, sprintf ('%s: measured %.4f not said ok: %s', what, e, where));
%!       reason = R.([key '_reason']);
%!       assert (isempty (regexp (reason, '\d{4,}%|e\+')), reason);   # no huge percentages
%!       if (periodic && p == 1)   # no light is lost or wraps for one period of a periodic object
%!         assert (isempty (strfind (reason, 'wraps')) && isempty (strfind (reason, 'lost')), reason);
%!       end
%!     end
%!   end
%!   ## Hard edges are measured, and the report says so; a cut period is a seam.
%!   hard = ! any (strcmp (c.name, {'leaves', 'pulses z_T', 'pulses z_T/3'}));
%!   assert (isequal ({S.judged_by, T.judged_by}, repmat ({{'prediction', 'measurement'}{hard + 1}}, 1, 2)), c.name);
%!   assert (S.seam == strcmp (c.name, 'cut bars'), c.name);
%!   periodic = any (strcmp (c.reference, {'periodic', 'talbot'}));
%!   if (S.seam)
%!     assert (! isempty (strfind (S.note, 'not periodic on its grid')));
%!     assert (! S.forvard_ok && ! T.forvard_ok);
%!   elseif (periodic)
%!     assert ([S.lost_fraction, S.wrapped_fraction, S.leaves_grid], [0, 0, 0]);
%!     whole = isempty (strfind (c.name, 'z_T/3'));   # at z_T, z_T/2 and z_T/4 the folded orders' phases agree
%!     assert (isequal ([S.forvard_ok, T.forvard_ok], [whole, whole]), c.name);
%!   end
%!   if (strcmp (c.name, 'leaves'))
%!     assert (S.lost_fraction > 0.99 && ! any ([S.forvard_ok, S.fresnel_ok, S.forward_ok]));
%!     assert (strncmp (T.forward_reason, 'the light leaves the grid: ', 27), T.forward_reason);
%!   end
%!   if (strncmp (c.name, 'focus', 5) && ! T.forvard_ok)   # at a focus: the focal plane's own call
%!     assert (strncmp (T.suggested_call, 'G = RWFocalPlane(', 17), T.suggested_call);
%!   end
%! end

%!test
%! ## Followed, the suggestions work: a padded grid, a finer grid; run, the measured
%! ## error is within the tolerance or the error the report said it leaves. (Hard edges
%! ## across much of the grid, the square hole and the cut grating, are left out: after
%! ## padding the error that remains there is their edges' own sampling, placed to a
%! ## cell, which the samples cannot show; their verdict on the first grid is right.)
%! L = 0.01; lambda = 1e-6; tol = 0.03;
%! table = setup_table ();
%! followed = 0;
%! spread = set_up_case ('gauss', 64, 12, @(L, n) RWGaussAperture (0.01 / 16, 0, 0, 1, RWBegin (L, lambda, n)), 'fine');
%! for c = [table([1 17]), spread]   # a disc at NF 0.5, a coarse beam, a beam spreading past the edge
%!   F = c.build (L, c.n);
%!   S = RWSampling (c.z, F);
%!   assert (! S.forvard_ok);
%!   m = S.suggested_n;
%!   size2 = S.suggested_size;
%!   if (! isempty (strfind (S.suggested_call, 'RWPad')))
%!     assert (S.suggested_call, sprintf ('G = RWForvard(%.3g, RWPad(%d, F))', c.z, m));
%!     assert (abs (size2 / m - L / c.n) < 1e-15);
%!     G = RWForvard (c.z, RWPad (m, F));
%!   else
%!     assert (strncmp (S.suggested_call, sprintf ('F = RWBegin(%.3g, %.3g, %d)', size2, lambda, m), 20));
%!     G = RWForvard (c.z, c.build (size2, m));
%!   end
%!   assert (S.suggested_memory_mib, 4 * m^2 * 16 / 2^20);
%!   assert (! isempty (strfind (S.suggestion, sprintf ('%.0f MiB', S.suggested_memory_mib))));
%!   ## The reference: the set-up r times finer than the suggested grid, twice as wide.
%!   r = 4 - 2 * (m > 512);
%!   B = c.build (2 * size2, 2 * r * m);
%!   Ubig = RWForvard (c.z, B)(:, 1:end-1);
%!   idx = r * (0:m-1) + r * m / 2 + 1;
%!   U = Ubig(idx, idx);
%!   e = measured (G, U, Ubig, idx(1):idx(end), false);
%!   printf ('  followed %s (N = %d, z = %.3g): %s: measured %.4f, predicted %.4f\n', c.name, c.n, c.z, ...
%!           S.suggested_call, e.intensity, S.suggested_error);
%!   assert (e.intensity <= 5 / 3 * max (tol, S.suggested_error), c.name);
%!   followed += 1;
%! end
%! assert (followed, 3);

%!test
%! ## The README's tour: the focal spot is right (the Airy pattern's intensity), the whole
%! ## field is not (the light diffracted by the hole's edge wraps around). The hole's
%! ## edge is hard: the verdict is measured.
%! n = 512; L = 0.01; lambda = 1e-6; a = 0.001; f = 1;
%! F = RWLens (f, 0, 0, RWCircAperture (a, 0, 0, RWBegin (L, lambda, n)));
%! S = RWSampling (1, F);
%! T = RWSampling (1, F, 'field');
%! assert (S.forvard_ok && ! T.forvard_ok);
%! assert (strncmp (S.forvard_reason, 'ok, measured on a grid twice as fine and twice as wide: the intensity changes by about ', 87));
%! assert (S.judged_by, 'measurement');   # the hole's edge
%! [x, y] = meshgrid (((0:n-1) - n / 2) * L / n);
%! v = 2 * pi * a * hypot (x, y) / (lambda * f);
%! airy = ones (n);
%! airy(v > 0) = (2 * besselj (1, v(v > 0)) ./ v(v > 0)).^2;
%! power = sum (sum (abs (F(:, 1:n)).^2));
%! I0 = airy * (power * (pi * a^2 / (lambda * f))^2 / (pi * a^2)) * (L / n)^2;   # |U|^2 at the samples
%! G = RWForvard (1, F);
%! e = intensity_error (G(:, 1:n), sqrt (I0));
%! outside = 1 - sum (I0(:)) / power;   # the Airy pattern's power beyond the grid
%! assert (max (e, outside) <= 5 / 3 * S.tolerance);
%! assert (abs (S.forvard_intensity_error - e) < 0.01 && abs (S.lost_fraction - outside) < 0.015);

%!test
%! ## The options: a tighter tolerance turns ok into not ok, 'field' and 'periodic' are
%! ## reported, any order; bad options are refused clearly.
%! F = RWGaussAperture (0.01 / 16, 0, 0, 1, RWBegin (0.01, 1e-6, 64));
%! S = RWSampling (3, F);                 # RWForward: 2.4% on the intensity
%! assert (S.forward_ok && ! RWSampling (3, F, 'tol', 0.01).forward_ok);
%! T = RWSampling (3, F, 'tol', 0.01, 'field', 'periodic');
%! assert ({T.judged, T.tolerance, T.periodic}, {'field', 0.01, true});
%! assert (isequaln (T, RWSampling (3, F, 'periodic', 'field', 'tol', 0.01)));
%! assert (isequal (S.forward_error, T.forward_error));   # the field's predicted error is the same
%! cases = {{3, F, 'fields'}, 'Options must be ''field'', ''periodic'' or ''tol'' followed by a number.';
%!          {3, F, 2}, 'Options must be ''field'', ''periodic'' or ''tol'' followed by a number.';
%!          {3, F, 'tol'}, 'The tolerance after ''tol'' must be a real number between 0 and 1.';
%!          {3, F, 'tol', 0}, 'The tolerance after ''tol'' must be a real number between 0 and 1.';
%!          {3, F, 'tol', 1}, 'The tolerance after ''tol'' must be a real number between 0 and 1.';
%!          {3, F, 'tol', [0.1 0.2]}, 'The tolerance after ''tol'' must be a real number between 0 and 1.';
%!          {3, F, 'tol', 'a'}, 'The tolerance after ''tol'' must be a real number between 0 and 1.';
%!          {3, F, 'tol', NaN}, 'The tolerance after ''tol'' must be a real number between 0 and 1.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWSampling (cases{k, 1}{:}), cases{k, 2});
%! end

%!test
%! ## A grid that does not fit in this machine's memory is never suggested: a narrow beam
%! ## over a distance that would need thousands of grids' widths gets the largest that
%! ## fits, the error it leaves, and another route.
%! F = RWGaussAperture (0.0002, 0, 0, 1, RWBegin (0.01, 1e-6, 512));
%! S = RWSampling (2000, F);
%! total = str2double (regexp (fileread ('/proc/meminfo'), 'MemTotal:\s*(\d+)', 'tokens', 'once'){1}) * 1024;
%! assert (! S.forvard_ok);
%! assert (S.suggested_memory_mib * 2^20 <= total / 2 + 1);
%! assert (! isempty (strfind (S.suggestion, 'RWForward(')));

%!test
%! ## A beam converging to a focus: the advice names spherical coordinates and, for the
%! ## focal plane itself, RWFocalPlane on the field before the lens.
%! F = RWLens (0.05, 0, 0, RWCircAperture (0.004, 0, 0, RWBegin (0.01, 1e-6, 256)));
%! S = RWSampling (0.05, F);
%! assert (! isempty (strfind (S.suggestion, 'RWLensForvard(f, z, F)')), S.suggestion);
%! assert (! isempty (strfind (S.suggestion, 'for the focal plane itself, RWFocalPlane(f, window, n, F) on the field before the lens')), S.suggestion);
