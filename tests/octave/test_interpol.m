% Resampling onto a new grid: both grids spaced size/(N - 1), centred on sample N/2 + 1.

%!function s = samples (F)
%!  s = F(:, 1:rows (F));
%!endfunction

%!function [x, y] = grid_of (n, size)
%!  ## Column coordinate x and row coordinate y of every sample.
%!  [x, y] = meshgrid (((0:n-1) - floor (n / 2)) * size / (n - 1));
%!endfunction

%!function F = random_field (n, size)
%!  rand ('state', n);
%!  F = rw_field (rand (n) + 1i * rand (n), size, 6e-7);
%!  F(4:5, end) = [0.25; -2.5];
%!endfunction

%!test
%! ## Same grid, no shift, no turn, magnification 1: every sample but the border row and
%! ## column comes back; the border points lie on the edge of the input grid and get 0.
%! n = 32;
%! F = random_field (n, 0.01);
%! G = RWInterpol (0.01, n, 0, 0, 0, 1, F);
%! expected = zeros (n);
%! expected(2:n-1, 2:n-1) = F(2:n-1, 2:n-1);
%! assert (samples (G), expected, 1e-15);
%! assert (G(:, end), [0.01; 6e-7; n; 0.25; -2; zeros(n - 5, 1)]);

%!test
%! ## A shift by whole output spacings moves the picture by whole samples.
%! n = 32;
%! F = random_field (n, 0.01);
%! d = 0.01 / (n - 1);
%! G = samples (RWInterpol (0.01, n, 3 * d, -2 * d, 0, 1, F));
%! s = samples (F);
%! assert (G(2:n-3, 5:n-1), s(4:n-1, 2:n-4), 1e-12);
%! assert (G(:, 1:4), zeros (n, 4));
%! assert (G(n-2:n, :), zeros (3, n));

%!test
%! ## Turning by 90 degrees takes a bar along +x onto +y (higher row indices).
%! n = 64;
%! [x, y] = grid_of (n, 0.01);
%! d = 0.01 / (n - 1);
%! bar = @(u, v) double (abs (u - 0.002) < 10.5 * d & abs (v) < 3.5 * d);
%! G = samples (RWInterpol (0.01, n, 0, 0, 90, 1, rw_field (bar (x, y))));
%! assert (G, bar (y, -x), 1e-8);

%!test
%! ## A Gaussian magnified 1.5 times against its closed form exp(-r^2/(1.5 w)^2)/1.5, on a
%! ## grid twice as fine; power sum |F|^2 d^2 and second moment follow.
%! n = 64; np = 128; L = 0.01; w = 0.0012; M = 1.5;
%! [x, y] = grid_of (n, L);
%! F = rw_field (exp (-(x.^2 + y.^2) / w^2), L);
%! d = L / (n - 1); dp = L / (np - 1);
%! ## Bilinear interpolation is off by at most d^2/8 (|f_xx| + |f_yy|) <= d^2/(2 w^2).
%! bound = d^2 / (2 * w^2);
%! G = samples (RWInterpol (L, np, 0, 0, 0, M, F));
%! [xp, yp] = grid_of (np, L);
%! expected = exp (-(xp.^2 + yp.^2) / (M * w)^2) / M;
%! assert (G, expected, bound / M);
%! power_in = sum (abs (samples (F)(:)).^2) * d^2;
%! power_out = sum (abs (G(:)).^2) * dp^2;
%! ## Interpolation flattens the peak a little: power is kept to O(d^2/w^2).
%! assert (power_out, power_in, 2 * bound * power_in);
%! width2 = @(I, u) sum (I(:) .* u(:).^2) / sum (I(:));
%! ## The rms width of the intensity exp(-2 x^2/(M w)^2) along x is M w / 2.
%! assert (sqrt (width2 (abs (G).^2, xp)), M * w / 2, bound * M * w);
%! ## A rotation and a shift of the same Gaussian, onto a coarser grid.
%! G = samples (RWInterpol (0.008, 48, 0.001, -0.0005, 37, 1, F));
%! [xp, yp] = grid_of (48, 0.008);
%! assert (G, exp (-((xp - 0.001).^2 + (yp + 0.0005).^2) / w^2), bound);

%!test
%! ## Points beyond the input grid get 0; the new dimension is truncated toward zero.
%! n = 16;
%! F = random_field (n, 0.01);
%! G = RWInterpol (0.03, 128.7, 0, 0, 0, 1, F);
%! assert (size (G), [128, 129]);
%! assert (G(1:5, end), [0.03; 6e-7; 128; 0.25; -2]);
%! [x, y] = grid_of (128, 0.03);
%! d = 0.01 / (n - 1);
%! outside = x <= -8 * d | x >= 7 * d | y <= -8 * d | y >= 7 * d;
%! assert (all (G(outside) == 0));
%! assert (any (G(! outside) != 0));
%! ## Five samples is the smallest grid.
%! assert (size (RWInterpol (0.01, 5, 0, 0, 0, 1, F)), [5, 6]);

%!test
%! ## Every message.
%! F = RWBegin (0.01, 1e-6, 16);
%! cases = {
%!   @() RWInterpol (0.01, 4.9, 0, 0, 0, 1, F),   'New grid dimension must be at least 5.'
%!   @() RWInterpol (0.01, -16, 0, 0, 0, 1, F),   'New grid dimension must be at least 5.'
%!   @() RWInterpol (0.01, NaN, 0, 0, 0, 1, F),   'New grid dimension must be at least 5.'
%!   @() RWInterpol (0.01, 3e9, 0, 0, 0, 1, F),   'New grid dimension is too large for memory.'
%!   @() RWInterpol (0.01, Inf, 0, 0, 0, 1, F),   'New grid dimension is too large for memory.'
%!   @() RWInterpol (0.01, 2e9, 0, 0, 0, 1, F),   'Not enough memory for arrays of this size.'
%!   @() RWInterpol (0.01, 16, 0, 0, 0, 0, F),    'Magnification must not be zero.'
%!   @() RWInterpol (0.01, 16, 0, 0, 0, -0, F),   'Magnification must not be zero.'
%!   @() RWInterpol (0.01, 16, 0, 0, 0, 1, 5),    'Input field is not a Raywright field.'
%!   @() RWInterpol (0.01, 16, 0, 0, 0, 0, 'ab'), 'Input field is not a Raywright field.'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
%! ## A grid too large for memory is refused by the allocation, not by a crash.
%! msg = rw_error_message (@() RWInterpol (0.01, 1e6, 0, 0, 0, 1, F));
%! assert (! isempty (msg));
