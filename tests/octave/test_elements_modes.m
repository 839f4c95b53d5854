% Zernike terms, random screens, Gauss-Hermite modes and the gain sheet, end to end.

%!function [X, Y] = grid_xy (F)
%!  ## Sample coordinates: x along the columns, y along the rows, centre at N/2 + 1.
%!  n = rows (F);
%!  x = ((0:n - 1) - fix (n / 2)) * F(1, end) / n;
%!  [X, Y] = meshgrid (x);
%!endfunction

%!test
%! ## Zernike terms against their Cartesian closed forms, on a field with a phase of its
%! ## own; the term is not clipped at R.
%! s = 0.5 * exp (1i * reshape (1:256, 16, 16) / 40);
%! F = rw_field (s, 0.016);
%! [X, Y] = grid_xy (F);
%! R = 0.004; A = 0.3;
%! x = X / R; y = Y / R; r2 = x .^ 2 + y .^ 2;
%! cases = {0, 0, ones(16); 1, 1, y; 1, -1, x; 2, 0, 2 * r2 - 1; 2, 2, 2 * x .* y; ...
%!          2, -2, x .^ 2 - y .^ 2; 3, 1, (3 * r2 - 2) .* y; 4, 0, 6 * r2 .^ 2 - 6 * r2 + 1; ...
%!          3, -3, x .^ 3 - 3 * x .* y .^ 2};
%! for k = 1:rows (cases)
%!   G = RWZernike (cases{k, 1}, cases{k, 2}, R, A, F);
%!   assert (G(:, 1:16), s .* exp (1i * A * cases{k, 3}), 1e-8);
%! end
%! G = RWZernike (0, 0, R, 0.8, F);
%! assert (G(:, 1:16), s * exp (0.8i), 1e-15);

%!test
%! ## Grid pins (N = 8, spacing 1 mm, R = 4 mm, A = 4): the x tilt runs along the
%! ## columns, the y tilt along the rows; defocus is -A at the centre, 7A at 2R.
%! F = RWBegin (0.008, 1e-6, 8);
%! expected = exp (1i * (-4:3));
%! G = RWZernike (1, -1, 0.004, 4, F);
%! assert (G(:, 1:8), repmat (expected, 8, 1), 1e-8);
%! G = RWZernike (1, 1, 0.004, 4, F);
%! assert (G(:, 1:8), repmat (expected.', 1, 8), 1e-8);
%! G = RWZernike (2, 0, 0.002, 0.3, F);
%! assert (angle (G(5, 5)), -0.3, 1e-15);
%! assert (angle (G(5, 7)), 0.3, 1e-14);   # at R
%! assert (angle (G(5, 1)), 2.1, 1e-14);   # at 2R: 7 A

%!test
%! ## Orders: truncated toward zero, then checked with the command's messages; orders
%! ## above 170 are refused (the factorials of the term overflow beyond 170!).
%! F = RWBegin (0.016, 1e-6, 16);
%! assert (RWZernike (2.7, 0.9, 0.004, 1, F), RWZernike (2, 0, 0.004, 1, F));
%! assert (RWZernike (-0.5, 0, 0.004, 1, F), RWZernike (0, 0, 0.004, 1, F));
%! assert (RWZernike (NaN, NaN, 0.004, 1, F), RWZernike (0, 0, 0.004, 1, F));
%! first = 'first argument must be larger than zero';
%! other = 'argument must be larger than zero';
%! limit = 'first argument must not exceed 170: larger orders overflow the factorials';
%! cases = {-1, 0, first; -1e300, 0, first; 2, 1, other; 2, 3, other; 2, -4, other; ...
%!          0, 1, other; 1e300, 1, other; 171, 1, limit; 1e6, 0, limit; 1e300, 0, limit; ...
%!          Inf, 0, limit; -Inf, 0, first};
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWZernike (cases{k, 1}, cases{k, 2}, 0.004, 1, F), cases{k, 3});
%! end
%! G = RWZernike (170, -2, 0.008, 1, F);
%! assert (all (isfinite (G(:))));
%! ## R = 0 is accepted and gives non-finite samples for n > 0.
%! G = RWZernike (2, 0, 0, 1, F);
%! assert (! any (isfinite (G(:, 1:16)(:))));

%!test
%! ## A Zernike term keeps the moduli; peak-to-valley of defocus over the unit disc is 2A.
%! F = RWBegin (2.2, 1e-6, 128);
%! [X, Y] = grid_xy (F);
%! G = RWZernike (2, 0, 1, 0.25, F);
%! assert (abs (G(:, 1:128)), ones (128), 1e-15);
%! p = angle (G(:, 1:128))(X .^ 2 + Y .^ 2 <= 1);
%! assert (max (p) - min (p), 0.5, 0.01);

%!test
%! ## Random phase: the seed's first draws land in storage order (seed 1 draws 41, 18467
%! ## and, ninth, 26962); max is truncated; the moduli are kept.
%! F = RWBegin (0.01, 1e-6, 8);
%! G = RWRandomPhase (1, 2, F);
%! assert (angle (G(1, 1)), -0.9974974822229682, 1e-15);
%! assert (angle (G(2, 1)), (18467 / 32767 - 0.5) * 2, 1e-12);
%! assert (angle (G(1, 2)), 0.6456801049836727, 1e-15);
%! assert (RWRandomPhase (1, 2.9, F), G);
%! s = (1 + reshape (1:256, 16, 16) / 100) .* exp (1i * reshape (1:256, 16, 16));
%! H = rw_field (s);
%! for mx = [0.7 -0.7 0 2.5 -2.5 5]
%!   G = RWRandomPhase (42, mx, H);
%!   assert (abs (G(:, 1:16)), abs (s), 1e-14);
%!   added = angle (G(:, 1:16) ./ s);
%!   assert (max (abs (added(:))) <= abs (fix (mx)) / 2 + 1e-12);
%!   if (fix (mx) == 0)
%!     assert (G, H);
%!   else
%!     assert (max (abs (added(:))) > 0.45 * abs (fix (mx)));
%!   end
%! end

%!test
%! ## Random intensity: moduli shrink by the draws (seed 1 starts with 41/32767), phases
%! ## are kept.
%! s = (1 + reshape (1:256, 16, 16) / 100) .* exp (1i * reshape (1:256, 16, 16));
%! F = rw_field (s);
%! G = RWRandomIntensity (1, F);
%! assert (G(1, 1), s(1, 1) * 41 * 3.051850947599719e-05, 1e-15);
%! assert (all (abs (G(:, 1:16))(:) <= abs (s(:))));
%! nz = G(:, 1:16) != 0;
%! assert (angle (G(:, 1:16))(nz), angle (s)(nz), 1e-12);

%!test
%! ## Both screens: the same seed gives the same screen, 3.7 acts as 3, seeds are taken
%! ## modulo 2^32, other seeds give other screens.
%! F = rw_field (exp (1i * reshape (1:256, 16, 16)));
%! screens = {@(seed) RWRandomPhase(seed, 3, F), @(seed) RWRandomIntensity(seed, F)};
%! for k = 1:2
%!   screen = screens{k};
%!   assert (screen (3), screen (3));
%!   assert (screen (3.7), screen (3));
%!   assert (screen (-3.7), screen (-3));
%!   assert (screen (-1), screen (4294967295));
%!   assert (screen (1), screen (4294967297));
%!   assert (! isequal (screen (3), screen (4)));
%! end

%!test
%! ## Gauss-Hermite modes against A H_n(sqrt2 y/w0) H_m(sqrt2 x/w0) exp(-(x^2+y^2)/w0^2)
%! ## with the closed forms of H_0..H_3: n goes with the rows, m with the columns.
%! F = RWBegin (0.016, 1e-6, 16);
%! [X, Y] = grid_xy (F);
%! w0 = 0.003; A = 1.7;
%! H = {@(u) ones(size(u)), @(u) 2 * u, @(u) 4 * u .^ 2 - 2, @(u) 8 * u .^ 3 - 12 * u};
%! G0 = exp (-(X .^ 2 + Y .^ 2) / w0 ^ 2);
%! for n = 0:3
%!   for m = 0:3
%!     G = RWGaussHermite (n, m, A, w0, F);
%!     assert (imag (G), zeros (16, 17));
%!     assert (G(:, 1:16), A * H{n + 1}(sqrt (2) * Y / w0) .* H{m + 1}(sqrt (2) * X / w0) .* G0, 1e-12);
%!   end
%! end

%!test
%! ## Mode pins: TEM00 is exactly 1 at the centre and 1/e at w0; TEM10 vanishes on the
%! ## centre row and has opposite signs above and below it.
%! F = RWBegin (0.008, 1e-6, 8);   # spacing 1 mm
%! G = RWGaussHermite (0, 0, 1, 0.002, F);
%! assert (G(5, 5), 1);
%! assert (G(5, 7), exp (-1), eps);
%! assert (abs (G(3, 5)) ^ 2, exp (-2), eps);
%! G = RWGaussHermite (1, 0, 1, 0.003, F);
%! assert (sign (G(:, 1:8)), repmat ([-1; -1; -1; -1; 0; 1; 1; 1], 1, 8));
%! G = RWGaussHermite (0, 2, 0.5, 0.003, F);
%! assert (G(5, 5), -1, eps);   # H_2(0) A = -2 A

%!test
%! ## Mode power: the integral of |mode|^2 is A^2 (pi w0^2 / 2) 2^(n+m) n! m!; modes of
%! ## different orders are orthogonal.
%! F = RWBegin (0.02, 1e-6, 128);
%! dx = 0.02 / 128; A = 1.3; w0 = 0.002;
%! orders = [0 0; 1 0; 0 2; 2 1; 3 3];
%! modes = cell (1, rows (orders));
%! for k = 1:rows (orders)
%!   n = orders(k, 1); m = orders(k, 2);
%!   G = RWGaussHermite (n, m, A, w0, F);
%!   modes{k} = G(:, 1:128);
%!   expected = A ^ 2 * pi * w0 ^ 2 / 2 * 2 ^ (n + m) * factorial (n) * factorial (m);
%!   assert (sum (modes{k}(:) .^ 2) * dx ^ 2, expected, 1e-9 * expected);
%! end
%! for j = 1:numel (modes)
%!   for k = j + 1:numel (modes)
%!     assert (abs (sum (modes{j}(:) .* modes{k}(:))) * dx ^ 2 < 1e-15);
%!   end
%! end

%!test
%! ## Gauss-Hermite arguments: orders truncated (negative acts as 0), a zero waist and
%! ## orders above 269 refused; the input samples are not used.
%! F = RWBegin (0.016, 1e-6, 16);
%! assert (RWGaussHermite (1.9, -0.5, 1, 0.003, F), RWGaussHermite (1, 0, 1, 0.003, F));
%! assert (RWGaussHermite (-3, -1e300, 1, 0.003, F), RWGaussHermite (0, 0, 1, 0.003, F));
%! limit = 'mode orders must not exceed 269: larger Hermite polynomials overflow';
%! cases = {270, 0, 0.003, limit; 0, 270, 0.003, limit; 1e300, 0, 0.003, limit; ...
%!          Inf, 0, 0.003, limit; 0, 0, 0, 'beam waist w0 must not be zero'; ...
%!          0, 0, -0, 'beam waist w0 must not be zero'};
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWGaussHermite (cases{k, 1}, cases{k, 2}, 1, cases{k, 3}, F), cases{k, 4});
%! end
%! G = RWGaussHermite (269, 0, 1, 10, F);   # finite only very near the centre
%! assert (all (isfinite (G(:))));
%! Z = rw_field (zeros (16), 0.016); N = rw_field (NaN (16), 0.016);
%! assert (RWGaussHermite (2, 1, 1, 0.003, Z), RWGaussHermite (2, 1, 1, 0.003, F));
%! assert (RWGaussHermite (2, 1, 1, 0.003, N), RWGaussHermite (2, 1, 1, 0.003, F));

%!test
%! ## Gain sheet: t = exp(gain L / (2 (1 + I/Isat))) against hand values; neutral settings
%! ## leave the field; zero samples stay zero; phases are kept; L is read unchecked.
%! s = zeros (8);
%! s(1, 1) = 1 + 1i;   # I = 2 = Isat: t = exp(1/4)
%! s(4, 6) = 3 - 4i;   # I = 25: t = exp(1/27)
%! F = rw_field (s);
%! G = RWGain (2, 0.5, 2, F);
%! assert (G(1, 1), (1 + 1i) * 1.2840254166877414, 1e-15);
%! assert (G(4, 6), (3 - 4i) * 1.0377314546247354, 1e-14);
%! t = G(:, 1:8); t([1 44]) = 0;   # the two nonzero samples
%! assert (all (t(:) == 0));
%! assert (RWGain (2, 0.5, [2 7], F), G);
%! w = rw_field (exp (1i * reshape (1:64, 8, 8)) .* reshape (1:64, 8, 8) / 64);
%! assert (RWGain (1, 0, 3, w), w);
%! assert (RWGain (1, 2, 0, w), w);
%! assert (RWGain (0, 2, 3, w), w);
%! L = RWGain (0.5, -1, 1, w);
%! assert (all (abs (L(:, 1:8))(:) < abs (w(:, 1:8))(:)));
%! assert (angle (L(:, 1:8)), angle (w(:, 1:8)), 1e-12);
%! U = RWGain (1, log (4), 1, RWBegin (0.01, 1e-6, 8));
%! assert (U(:, 1:8), sqrt (2) * ones (8), 1e-14);   # I = Isat: intensity doubles
%! U = RWGain (1e9, log (4), 1, RWBegin (0.01, 1e-6, 8));
%! assert (U(:, 1:8), 2 * ones (8), 1e-8);   # weak: intensity times 4

%!test
%! ## Parameter copy for every command: size, lambda, curvature carried, slot 2 from the
%! ## field's size, fft_count truncated, extra entries dropped; inputs unchanged.
%! F = rw_field (exp (1i * reshape (1:64, 8, 8) / 9) .* (1 + reshape (1:64, 8, 8) / 64));
%! F(3:5, 9) = [8.9; 0.25; 1.5];
%! F(7, 9) = 5;
%! F(1, 9) += 3i;
%! keep = F + 0;
%! calls = {@() RWZernike(2, 0, 0.004, 1, F), @() RWRandomPhase(5, 3, F), ...
%!          @() RWRandomIntensity(5, F), @() RWGaussHermite(1, 1, 1, 0.003, F), ...
%!          @() RWGain(1, 0.5, 2, F)};
%! for k = 1:numel (calls)
%!   G = calls{k}();
%!   assert (size (G), [8 9]);
%!   assert (G(:, 9), [0.01; 1e-6; 8; 0.25; 1; 0; 0; 0]);
%!   assert (F, keep);
%! end
