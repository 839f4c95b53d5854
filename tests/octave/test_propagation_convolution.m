% Convolution propagation (RWFresnel) and direct integration onto a new grid (RWForward).

%!function v = fresnel_f (t)
%!  ## F(t) = C(t) + i S(t) in closed form, (1 + i)/2 erf(sqrt(pi)/2 (1 - i) t), with
%!  ## Octave's error function of a complex argument: independent of the plug-ins' own
%!  ## Fresnel integrals, and within 1e-14 of the exact values for |t| up to 32.
%!  v = (1 + 1i) / 2 * erf (sqrt (pi) / 2 * (1 - 1i) * t);
%!endfunction

%!function F = field_of (samples, size, lambda)
%!  n = rows (samples);
%!  F = complex (zeros (n, n + 1));
%!  F(:, 1:n) = samples;
%!  F(1:3, n + 1) = [size; lambda; n];
%!endfunction

%!test
%! ## Argument checks and their messages, in the frame's order.
%! F = RWBegin (0.01, 1e-6, 8);
%! cases = {@() RWFresnel (0, F), 'Argument must be larger than zero.'; ...
%!          @() RWFresnel (-1, F), 'Argument must be larger than zero.'; ...
%!          @() RWFresnel (NaN, F), 'Argument must be larger than zero.'; ...
%!          @() RWFresnel (0, zeros (3)), 'Argument must be larger than zero.'; ...
%!          @() RWFresnel (1, zeros (3)), 'Input field is not a Raywright field.'; ...
%!          @() RWFresnel (1, 'abc'), 'Input field is not a Raywright field.'; ...
%!          @() RWFresnel ([1 2], F), 'Input must be real scalar.'; ...
%!          @() RWForward (1, 0.01, 7, F), 'The minimum grid-dimension of a Raywright field is 8'; ...
%!          @() RWForward (1, 0.01, 7.9, F), 'The minimum grid-dimension of a Raywright field is 8'; ...
%!          @() RWForward (1, 0.01, -Inf, F), 'The minimum grid-dimension of a Raywright field is 8'; ...
%!          @() RWForward (1, 0.01, NaN, F), 'The minimum grid-dimension of a Raywright field is 8'; ...
%!          @() RWForward (1, 0.01, 7, zeros (3)), 'The minimum grid-dimension of a Raywright field is 8'; ...
%!          @() RWForward (1, 0.01, 8, zeros (3)), 'Input field is not a Raywright field.'; ...
%!          @() RWForward (1, 0.01, 8, {F}), 'Input field is not a Raywright field.'; ...
%!          @() RWForward (1, 1i, 8, F), 'Input must be real scalar.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end

%!test
%! ## The new grid: n truncated, odd allowed, NewSize and n stored, the other slots kept.
%! F = RWBegin (0.01, 1e-6, 8);
%! F(4:5, 9) = [0.25; 1.5];
%! for c = {8.9, 8; 9, 9; 16, 16}'
%!   G = RWForward (1, 0.02, c{1}, F);
%!   n = c{2};
%!   assert (size (G), [n, n + 1]);
%!   assert (real (G(1:5, end)), [0.02; 1e-6; n; 0.25; 1]);
%! end
%! G = RWFresnel (1, F);
%! assert (real (G(1:5, end)), [0.01; 1e-6; 8; 0.25; 1]);

%!test
%! ## Odd grids propagate: every row and column of the output is reached.
%! F = RWForward (0.5, 0.004, 9, RWBegin (0.004, 1e-6, 8));
%! G = RWFresnel (0.2, F);
%! assert (size (G), [9 10]);
%! assert (all (abs (G(:, 1:9)(:)) > 0));
%! assert (all (isfinite (G(:))));

%!test
%! ## Power is conserved by RWFresnel for a well-sampled beam well inside the grid
%! ## (cell Fresnel number dx^2/(lambda z) not small; the kernel reaches N/2 cells, so
%! ## the grid edges see the beam cut by the kernel's end once sqrt(lambda z) grows).
%! n = 256; size = 0.01; dx = size / (n - 1);
%! [x, y] = meshgrid (((0:n-1) - n/2) * dx);
%! F = field_of (exp (-(x.^2 + y.^2) / 0.001^2), size, 1e-6);
%! for z = [0.1 0.3]
%!   G = RWFresnel (z, F);
%!   ratio = sum (abs (G(:, 1:n)(:)).^2) / sum (abs (F(:, 1:n)(:)).^2);
%!   assert (ratio, 1, 2e-3);
%! end

%!test
%! ## The reference integrals against 30-digit values of C and S, small and large t.
%! t = [0.5, -3, 10, 31.7];
%! C = [0.49234422587144639, -0.60572078929768563, 0.49989869420551572, 0.50989124945850083];
%! S = [0.064732432859999278, -0.49631299896737504, 0.46816997858488224, 0.49827047184687733];
%! assert (fresnel_f (t), C + 1i * S, 1e-14);

%!test
%! ## Fresnel diffraction at a square aperture against the closed form in Fresnel
%! ## integrals. The command's kernel is the exact cell integral averaged over +-dx/2
%! ## and reaches N/2 cells, so at every output point that reaches the whole aperture
%! ## the result is the exact diffraction of the lit square (its four straight edges),
%! ## averaged over output points shifted by +-dx/2.
%! n = 64; size = 0.004; lambda = 1e-6; z = 0.05; dx = size / (n - 1); a = 12;
%! x = ((0:n-1) - n/2) * dx;
%! lit = abs ((0:n-1) - n/2) <= a;
%! G = RWFresnel (z, field_of (double (lit.' & lit), size, lambda));
%! w = sqrt (2 / (lambda * z));
%! edges = [-a - 0.5, a + 0.5] * dx;
%! near = abs ((0:n-1) - n/2) <= n/2 - 1 - a;       # outputs that reach the whole square
%! p = x(near);
%! factor = @(q) fresnel_f ((edges(2) - q) * w) - fresnel_f ((edges(1) - q) * w);
%! avg = (factor (p - dx/2) + factor (p + dx/2)) / 2;
%! expected = (-1i / 2) * exp (1i * 6.283185308 / lambda * z) * avg.' * avg;
%! assert (G(near, near), expected, 1e-9);
%! ## Light beyond the geometric shadow's edge: bright fringes inside, dark outside.
%! I = abs (G(n/2 + 1, 1:n)).^2;
%! assert (I(n/2 + 1 + a + 6) < 0.1 * max (I));

%!test
%! ## RWForward onto another grid against the literal quadruple sum.
%! N = 8; n = 9; size = 0.002; new_size = 0.003; lambda = 1e-6; z = 0.3;
%! rand ('seed', 1);
%! samples = rand (N) + 1i * rand (N);
%! G = RWForward (z, new_size, n, field_of (samples, size, lambda));
%! dx = size / (N - 1); dn = new_size / (n - 1); q = sqrt (1 / (2 * lambda * z));
%! xi = ((0:N-1) - fix (N/2)) * dx; xo = ((0:n-1) - fix (n/2)) * dn;
%! D = xi - xo.';                                  # n x N offsets
%! K = fresnel_f ((2 * D + dx) * q) - fresnel_f ((2 * D - dx) * q);
%! expected = zeros (n);
%! for i = 1:n
%!   for j = 1:n
%!     for k = 1:N
%!       for l = 1:N
%!         expected(j, i) += (-1i / 2) * K(i, k) * K(j, l) * samples(l, k);
%!       end
%!     end
%!   end
%! end
%! assert (G(:, 1:n), expected, 1e-12 * max (abs (expected(:))));

%!test
%! ## Zero and negative distances: the input resampled, and backwards propagation by
%! ## the conjugate kernel; never NaN.
%! F = RWForward (0.5, 0.004, 16, RWBegin (0.004, 1e-6, 16));
%! assert (RWForward (0, 0.004, 16, F)(:, 1:16), F(:, 1:16), 1e-14);
%! B = RWForward (-0.5, 0.004, 16, F);
%! assert (all (isfinite (B(:))));
%! Fc = F; Fc(:, 1:16) = conj (F(:, 1:16));
%! assert (B(:, 1:16), conj (RWForward (0.5, 0.004, 16, Fc)(:, 1:16)), 1e-14);

%!test
%! ## Far field of a circular aperture on a wider grid: the Airy first zero at
%! ## 1.22 lambda z / D, within one output sample.
%! N = 64; size = 0.002; lambda = 1e-6; z = 20; dx = size / (N - 1);
%! [x, y] = meshgrid (((0:N-1) - N/2) * dx);
%! R = 0.0005;
%! F = field_of (double (x.^2 + y.^2 <= R^2), size, lambda);
%! n = 101; new_size = 0.1; dn = new_size / (n - 1);
%! G = RWForward (z, new_size, n, F);
%! I = abs (G(fix (n/2) + 1, fix (n/2) + 1:n)).^2;
%! first_min = find (diff (I) > 0, 1) - 1;          # samples from the centre
%! D = 2 * sqrt (sum (x(:).^2 + y(:).^2 <= R^2) * dx^2 / pi);   # diameter of the sampled disc
%! assert (abs (first_min * dn - 1.22 * lambda * z / D) <= dn);

%!test
%! ## The focal plane of a lens onto a window of its own sampling (RWLens, then
%! ## RWForward over the focal length): the Airy pattern [2 J1(v)/v]^2, v = pi D r /
%! ## (lambda f), over two and a half rings, and its first zero at 1.22 lambda f / D
%! ## within one output sample; D is the diameter of the sampled disc on RWForward's
%! ## cells (spacing size/(N - 1)).
%! N = 256; side = 0.01; lambda = 1e-6; f = 1;
%! F = RWCircAperture (0.00125, 0, 0, RWBegin (side, lambda, N));
%! D = 2 * sqrt (nnz (F(:, 1:N)) * (side / (N - 1)) ^ 2 / pi);
%! first_zero = 1.22 * lambda * f / D;
%! n = 129; window = 5 * first_zero; c = 65;
%! G = RWForward (f, window, n, RWLens (f, 0, 0, F));
%! assert (size (G), [n, n + 1]);
%! I = abs (G(:, 1:n)) .^ 2 / abs (G(c, c)) ^ 2;
%! x = ((1:n) - c) * window / (n - 1);
%! [X, Y] = meshgrid (x);
%! v = pi * D * hypot (X, Y) / (lambda * f);
%! airy = (2 * besselj (1, v) ./ v) .^ 2;
%! airy(v == 0) = 1;
%! assert (I, airy, 2e-3);
%! [~, k] = min (I(c, c:c + 40));
%! assert (abs (x(c + k - 1) - first_zero) <= window / (n - 1));

%!test
%! ## RWFresnel and RWForvard agree on a well-sampled Gaussian beam (RWFresnel takes
%! ## the spacing as size/(N - 1): give it the size that makes the spacings equal).
%! n = 256; size = 0.01; lambda = 1e-6;
%! [x, y] = meshgrid (((0:n-1) - n/2) * size / n);
%! beam = exp (-(x.^2 + y.^2) / 0.001^2);
%! ## The central half: there RWFresnel's kernel, N/2 cells long, covers the whole beam.
%! A = RWForvard (0.5, field_of (beam, size, lambda));
%! B = RWFresnel (0.5, field_of (beam, size * (n - 1) / n, lambda));
%! c = n/4:3*n/4;
%! assert (B(c, c), A(c, c), 2e-3);

%!test
%! ## Sizes that cannot fit in memory fail cleanly.
%! F = RWBegin (0.01, 1e-6, 8);
%! for n = [1e9 2^40 Inf 1e300]
%!   assert (! isempty (rw_error_message (@() RWForward (1, 0.01, n, F))), sprintf ('n = %g', n));
%! end

%!test
%! ## A sample acts as a box two cells wide at half height: at a short distance RWFresnel
%! ## smooths the field with the weights 1/4, 1/2, 1/4 along x and y, times exp(ikz); the
%! ## cut kernel's edges add ripples of order 1/(pi s), s the cell in Fresnel units.
%! n = 64; lambda = 1e-6; z = 1e-10;
%! A = zeros (n); A(20, 30) = 1; A(40, 10) = 2; A(33, 33) = -1i;
%! w = [0.25 0.5 0.25];
%! smoothed = conv2 (w, w, A, 'same') * exp (1i * 6.283185308 / lambda * z);
%! s = 2 * 0.01 / (n - 1) / sqrt (2 * lambda * z);
%! assert (RWFresnel (z, field_of (A, 0.01, lambda))(:, 1:n), smoothed, 3 / (pi * s));
