% RWZernikeSeries and RWZernikeFit: the series is RWZernike's terms scaled to unit rms,
% cut off at the disc; the fit returns the series; c(j) is the rms phase over the
% samples; the refusals.

%!function phi = disc_phase (F, G, inside)
%!  ## The phase G adds to F at the samples inside.
%!  n = rows (F);
%!  phi = angle (G(:, 1:n)(inside) ./ F(:, 1:n)(inside));
%!endfunction

%!function inside = disc (n, size, R)
%!  x = ((0:n-1) - fix (n / 2)) * size / n;
%!  inside = x .^ 2 + x' .^ 2 <= R ^ 2;
%!endfunction

%!test
%! ## Noll's j, written as RWZernike's (n, m) and factor sqrt((n+1)(2 - delta_m0)):
%! ## inside the disc the series of c(j) = A / factor is RWZernike(n, m, R, A); outside
%! ## it the samples are those of the input, bit for bit.
%! noll = [1 0 0; 2 1 -1; 3 1 1; 4 2 0; 5 2 2; 6 2 -2; 7 3 1; 8 3 -1; 9 3 3; 10 3 -3; ...
%!         11 4 0; 12 4 -2; 13 4 2; 14 4 -4; 15 4 4; 16 5 -1; 17 5 1; 22 6 0];
%! n = 64; R = 0.003;
%! F = RWGaussAperture (0.004, 0, 0, 1, RWTilt (1e-5, 2e-5, RWBegin (0.01, 1e-6, n)));
%! inside = disc (n, 0.01, R);
%! for k = 1:rows (noll)
%!   [j, order, m] = num2cell (noll(k, :)){:};
%!   factor = sqrt ((order + 1) * (2 - (m == 0)));
%!   c = zeros (1, j); c(j) = 0.8 / factor;
%!   G = RWZernikeSeries (c, R, F);
%!   H = RWZernike (order, m, R, 0.8, F);
%!   d = disc_phase (F, G, inside) - disc_phase (F, H, inside);
%!   assert (max (abs (mod (d + pi, 2 * pi) - pi)) < 1e-8, sprintf ('j = %d', j));
%!   assert (isequal (G(:, 1:n)(! inside), F(:, 1:n)(! inside)), sprintf ('j = %d outside', j));
%!   assert (abs (G(:, 1:n)), abs (F(:, 1:n)), 1e-15);
%!   assert (G(:, end), F(:, end));
%! end

%!test
%! ## c(j) is the rms phase of term j over the disc's samples (finely sampled).
%! n = 512; R = 0.004;
%! F = RWBegin (0.01, 1e-6, n);
%! inside = disc (n, 0.01, R);
%! for j = [4 6 7 11 15]
%!   c = zeros (j, 1); c(j) = 0.2;
%!   phi = disc_phase (F, RWZernikeSeries (c, R, F), inside);
%!   assert (sqrt (mean (phi .^ 2)), 0.2, 2e-3);
%! end

%!test
%! ## Round trips to 1e-10 on uniform fields held real (as RWBegin's) and complex, and on
%! ## an odd grid; the piston at the centre passes pi, and the disc's edge cuts the rows.
%! c = [1.2; -0.6; 0.45; 0.9; -0.5; 0.3; 0.25; -0.2; 0.12; 0.1; -0.3; 0.15];
%! for F = {RWBegin(0.01, 1e-6, 128), complex(RWBegin(0.01, 1e-6, 128)), rw_field(ones(61), 0.01)}
%!   got = RWZernikeFit (numel (c), 0.0037, RWZernikeSeries (c, 0.0037, F{1}));
%!   assert (size (got), [numel(c), 1]);
%!   assert (got, c, 1e-10);
%! end
%! ## A row of coefficients gives the same series.
%! F = RWBegin (0.01, 1e-6, 64);
%! assert (isequal (RWZernikeSeries (c', 0.003, F), RWZernikeSeries (c, 0.003, F)));
%! assert (isequal (RWZernikeSeries ([], 0.003, F), complex (F)));

%!test
%! ## A lens's phase in Noll's terms: piston and defocus only.
%! F = RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256));
%! c = RWZernikeFit (6, 0.002, RWLens (10, 0, 0, F));
%! a = 6.2831852 / 2 * 0.002 ^ 2 / (1e-6 * 10);   # the lens's phase at the rim (its k)
%! assert (c, [-a / 2; 0; 0; -a / (2 * sqrt (3)); 0; 0], 1e-12);

%!test
%! ## Refusals, with the command's name, after the frame's checks.
%! F = RWBegin (0.01, 1e-6, 16);
%! K = complex (F); K(8, 9) = NaN;
%! cases = {
%!   @() RWZernikeSeries ([0 1], 0, F), 'R must be a positive, finite radius.'
%!   @() RWZernikeSeries ([0 1], NaN, F), 'R must be a positive, finite radius.'
%!   @() RWZernikeSeries ([0 1], Inf, F), 'R must be a positive, finite radius.'
%!   @() RWZernikeSeries ([1 2; 3 4], 0.004, F), 'c must be a real vector of coefficients (radians rms).'
%!   @() RWZernikeSeries ([0 1i], 0.004, F), 'c must be a real vector of coefficients (radians rms).'
%!   @() RWZernikeSeries ({1}, 0.004, F), 'c must be a real vector of coefficients (radians rms).'
%!   @() RWZernikeSeries (zeros (1, 1001), 0.004, F), 'c may hold at most 1000 coefficients.'
%!   @() RWZernikeSeries ([0 Inf], 0.004, F), 'c must hold finite coefficients.'
%!   @() RWZernikeSeries ([0 1], 0.004, 'F'), 'Input field is not a Raywright field.'
%!   @() RWZernikeFit (0, 0.004, F), 'J must be a whole number of terms from 1 to 1000.'
%!   @() RWZernikeFit (1001, 0.004, F), 'J must be a whole number of terms from 1 to 1000.'
%!   @() RWZernikeFit (3.5, 0.004, F), 'J must be a whole number of terms from 1 to 1000.'
%!   @() RWZernikeFit (3, 0, F), 'R must be a positive, finite radius.'
%!   @() RWZernikeFit (6, 7e-4, F), 'the disc holds 5 samples with light, fewer than the 6 terms to fit.'
%!   @() RWZernikeFit (3, 0.004, K), 'the field''s samples in the disc must be finite.'
%!   @() RWZernikeFit (3, 0.004, F(:, 1:16)), 'Input field is not a Raywright field.'
%!   @() RWZernikeFit ([1 2], 0.004, F), 'Input must be real scalar.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
%! try
%!   RWZernikeSeries ([0 NaN], 0.004, F);
%! catch err
%!   assert (strncmp (err.message, 'RWZernikeSeries: ', 17), err.message);
%! end

%!test
%! ## Coefficients in waves or in the grid's length unit of wavefront: 'waves' is 2 pi
%! ## radians each, bit for bit; 'length' 2 pi / lambda; 'radians' the default; the fit
%! ## returns them in the unit asked.
%! F = RWBegin (0.01, 0.6e-6, 64);
%! c = [0 0.1 -0.05 0.3 0 0.12];
%! assert (isequal (RWZernikeSeries (c, 0.004, F, 'waves'), RWZernikeSeries (c * 2 * pi, 0.004, F)));
%! assert (isequal (RWZernikeSeries (c, 0.004, F, 'radians'), RWZernikeSeries (c, 0.004, F)));
%! w = c * 0.6e-6;                                     # the same wavefront in metres
%! assert (RWZernikeSeries (w, 0.004, F, 'length'), RWZernikeSeries (c * 2 * pi, 0.004, F), 1e-12);
%! G = RWZernikeSeries (c, 0.004, F, 'waves');
%! assert (RWZernikeFit (6, 0.004, G, 'waves'), c(:), 1e-9);
%! assert (RWZernikeFit (6, 0.004, G, 'length'), w(:), 1e-9 * 0.6e-6);
%! assert (RWZernikeFit (6, 0.004, G, 'radians'), RWZernikeFit (6, 0.004, G));
