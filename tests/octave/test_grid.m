% RWGrid and RWPad: the grid in physical units against the grid convention and the
% transform itself; padding against a literal index map and against a grid built large
% from the start.

%!function x = positions (n, size)
%!  x = ((0:n-1) - floor (n / 2)) * (size / n);
%!endfunction

%!test
%! ## Positions, spacings and the parameters, on an even grid and on a hand-made odd one;
%! ## x a row, y a column; the state flags follow curvature and fft_count.
%! F = RWBegin (0.01, 1e-6, 8);
%! G = RWGrid (F);
%! assert (fieldnames (G)', {'size', 'lambda', 'N', 'curvature', 'fft_count', 'spacing', ...
%!                           'cell', 'x', 'y', 'fx', 'fy', 'spherical', 'spectral'});
%! assert ([G.size, G.lambda, G.N, G.curvature, G.fft_count], [0.01, 1e-6, 8, 0, 0]);
%! assert ([G.spacing, G.cell], [0.01 / 8, 0.01 / 7]);
%! assert (G.x, positions (8, 0.01));
%! assert (G.y, positions (8, 0.01)');
%! assert ([G.x(5), G.x(8), G.y(1)], [0, 0.00375, -0.005]);
%! assert (islogical (G.spherical) && ! G.spherical && islogical (G.spectral) && ! G.spectral);
%! H = rw_field (ones (9), 0.02, 5e-7);
%! H(4:5, end) = [0.5; 1.7];
%! G = RWGrid (H);
%! assert ([G.N, G.curvature, G.fft_count, G.spherical, G.spectral], [9, 0.5, 1, true, true]);
%! assert (G.x, positions (9, 0.02), eps);
%! assert (size (G.fx), [1 9]);
%! assert (size (G.fy), [9 1]);
%! assert (RWGrid (RWFieldFFT (1, F)).spectral && RWGrid (RWLensForvard (1, 0.5, F)).spherical);

%!test
%! ## fx and fy are the frequencies RWFieldFFT(1, F) puts in each column and row: a
%! ## plane wave exp(2i pi (u x + v y)) with u = fx(c), v = fy(r) becomes a single
%! ## sample N at (r, c), on even and odd grids.
%! for c = {[8, 1, 1], [8, 5, 3], [64, 40, 7], [9, 1, 1], [9, 5, 9], [15, 8, 2], [15, 14, 15]}
%!   [n, r0, c0] = deal (c{1}(1), c{1}(2), c{1}(3));
%!   L = 0.01;
%!   G = RWGrid (rw_field (ones (n), L));
%!   [x, y] = meshgrid (G.x, G.y);
%!   S = RWFieldFFT (1, rw_field (exp (2i * pi * (G.fx(c0) * x + G.fy(r0) * y)), L));
%!   A = abs (S(:, 1:n));
%!   where = sprintf ('N = %d, row %d, column %d', n, r0, c0);
%!   assert (abs (A(r0, c0) - n) < 1e-9 * n, where);
%!   A(r0, c0) = 0;
%!   assert (max (A(:)) < 1e-9 * n, where);
%!   assert (all (abs ([G.fx, G.fy']) <= n / (2 * L) * (1 + 1e-12)), where);
%!   assert (numel (unique (round ([G.fx] * L * 2))), n, where);  # each frequency once
%! end

%!test
%! ## A known tilt: RWTilt's phase -k (x tx + y ty) is the frequency (-tx, -ty)/lambda.
%! L = 0.01; lambda = 1e-6; n = 64;
%! F = RWTilt (3 * lambda / L, -5 * lambda / L, RWBegin (L, lambda, n));
%! G = RWGrid (F);
%! S = abs (RWFieldFFT (1, F)(:, 1:n));
%! [~, k] = max (S(:));
%! [r, c] = ind2sub ([n n], k);
%! assert ([G.fx(c), G.fy(r)], [-3, 5] / L, 1e-9 / L);

%!test
%! ## RWPad copies every sample exactly, the input's centre onto the output's centre,
%! ## zeros around or the centre kept; the spacing, lambda, curvature and fft_count stay.
%! rand ('seed', 2);
%! for n = [16 9]
%!   F = rw_field (complex (rand (n) - 0.5, rand (n) - 0.5), 0.01, 1e-6);
%!   F(4:5, end) = [0.25; -1.7];
%!   keep = F + 0;
%!   for n2 = [8 10 16 24 40]
%!     G = RWPad (n2, F);
%!     assert (isequal (F, keep));
%!     assert (size (G), [n2, n2 + 1]);
%!     E = complex (zeros (n2));
%!     for j = 1:n2
%!       for k = 1:n2
%!         r = j - floor (n2 / 2) + floor (n / 2);
%!         c = k - floor (n2 / 2) + floor (n / 2);
%!         if (r >= 1 && r <= n && c >= 1 && c <= n)
%!           E(j, k) = F(r, c);
%!         end
%!       end
%!     end
%!     where = sprintf ('N = %d to %d', n, n2);
%!     assert (isequal (G(:, 1:n2), E), where);
%!     assert (isequal (G(1:5, end).', [0.01 * n2 / n, 1e-6, n2, 0.25, -1]), where);
%!     assert (abs (RWGrid (G).spacing - 0.01 / n) < 1e-18, where);
%!   end
%! end
%! R = RWGaussAperture (0.002, 0, 0, 1, RWBegin (0.01, 1e-6, 16));   # a real field stays real
%! assert (isreal (R) && isequal (RWPad (32, R)(9:24, 9:24), R(:, 1:16)));
%! assert (isequal (RWPad (16, RWPad (64, F)), RWPad (16, F)));

%!test
%! ## A long RWForvard after RWPad is the same propagation as on a grid built large
%! ## from the start; cropped back it no longer carries the light that wrapped around.
%! L = 0.01; lambda = 1e-6; n = 64; z = 20;
%! small = RWGaussAperture (0.0003, 0.001, 0, 1, RWBegin (L, lambda, n));
%! large = RWGaussAperture (0.0003, 0.001, 0, 1, RWBegin (4 * L, lambda, 4 * n));
%! P = RWForvard (z, RWPad (4 * n, small));
%! B = RWForvard (z, large);
%! assert (P(:, end), B(:, end));
%! assert (norm (P(:, 1:4*n) - B(:, 1:4*n), 'fro') < 1e-12 * norm (B(:, 1:4*n), 'fro'));
%! C = RWPad (n, P);
%! W = RWForvard (z, small);
%! assert (norm (C(:, 1:n) - RWPad (n, B)(:, 1:n), 'fro') < 1e-12 * norm (C(:, 1:n), 'fro'));
%! assert (norm (W(:, 1:n) - C(:, 1:n), 'fro') > 0.1 * norm (C(:, 1:n), 'fro'));   # wrapped light

%!test
%! ## Bad input: a clear error naming the problem; no output on the way.
%! F = RWBegin (0.01, 1e-6, 16);
%! cases = {{7, F}, 'N2 must be an even whole number of at least 8.';
%!          {9, F}, 'N2 must be an even whole number of at least 8.';
%!          {17.9, F}, 'N2 must be an even whole number of at least 8.';
%!          {-16, F}, 'N2 must be an even whole number of at least 8.';
%!          {NaN, F}, 'N2 must be an even whole number of at least 8.';
%!          {1e300, F}, 'Not enough memory for arrays of this size.';
%!          {16, ones(16, 17)}, 'Input field is not a Raywright field.';
%!          {16, F(:, 1:16)}, 'Input field is not a Raywright field.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWPad (cases{k, 1}{:}), cases{k, 2});
%! end
%! rw_assert_error (@() RWGrid (F(:, 1:16)), 'Input field is not a Raywright field.');
%! rw_assert_error (@() RWGrid ('abc'), 'Input field is not a Raywright field.');
%! for size = [0, Inf, NaN]
%!   Z = F; Z(1, end) = size;
%!   rw_assert_error (@() RWGrid (Z), 'Grid size must be finite and not zero.');
%! end
