% Propagation in spherical coordinates (RWLensForvard, RWLensFresnel) and the return to
% normal coordinates (RWConvert).

%!function F = gaussian (n, size, lambda, w, tilt, spacing)
%!  ## 1/e amplitude radius w, a tilt along x so that a turn or shift of the image shows;
%!  ## samples at (i - floor(n/2)) * spacing, size / n unless given.
%!  if (nargin < 5) tilt = 0; end
%!  if (nargin < 6) spacing = size / n; end
%!  x = ((0:n-1) - floor (n / 2)) * spacing;
%!  [X, Y] = meshgrid (x);
%!  F = rw_field (exp (-(X .^ 2 + Y .^ 2) / w ^ 2) .* exp (1i * tilt * X / w), size, lambda);
%!endfunction

%!function fEff = effective_focal_length (f, F)
%!  ## The lens combined with the flat wavefront of a field in normal coordinates.
%!  R = real (F(1, end)) ^ 2 * 10000000 / real (F(2, end));
%!  fEff = R * f / (R + f);
%!endfunction

%!function q = beam_parameter (F)
%!  ## q of the Gaussian beam exp(i k r^2 / (2 q)) on the central row of a field in normal
%!  ## coordinates: Re(1/q) from the phase increments, Im(1/q) from the log of the modulus.
%!  n = rows (F); lambda = real (F(2, end)); k = 2 * pi / lambda;
%!  x = ((0:n-1) - floor (n / 2)) * abs (real (F(1, end))) / n;
%!  u = F(floor (n / 2) + 1, 1:n);
%!  keep = abs (u) > 1e-3 * max (abs (u));
%!  x2 = x .^ 2;
%!  re = [x2(keep)', ones(nnz (keep), 1)] \ log (abs (u(keep)))';   # ln|u| = Re(A) x^2 + c
%!  pairs = keep(1:end-1) & keep(2:end);
%!  steps = angle (u(2:end) .* conj (u(1:end-1)));
%!  dx2 = diff (x2);
%!  im = sum (steps(pairs) .* dx2(pairs)) / sum (dx2(pairs) .^ 2);
%!  A = re(1) + 1i * im;                     # log u = A x^2 + const
%!  q = 1i * k / (2 * A);
%!endfunction

%!test
%! ## Every message of the two commands and of the conversion, and the refusal of a field
%! ## in spherical coordinates by RWLens and RWAxicon.
%! F = gaussian (16, 0.01, 1e-6, 0.002);
%! S = RWLensForvard (1, 0.5, F);
%! fEff = effective_focal_length (1, F);
%! behind = 'Cannot propagate behind the focus in RWLensFresnel (use RWLensForvard).';
%! cases = {
%!   @() RWLensFresnel (1, 0, F),            '2nd argument must be larger than zero.'
%!   @() RWLensFresnel (1, -1, F),           '2nd argument must be larger than zero.'
%!   @() RWLensFresnel (1, NaN, F),          '2nd argument must be larger than zero.'
%!   @() RWLensFresnel (1, 0, zeros (3)),    '2nd argument must be larger than zero.'
%!   @() RWLensFresnel (1, 1, 'field'),      'Input field is not a Raywright field.'
%!   @() RWLensFresnel (1, 1, zeros (3)),    'Input field is not a Raywright field.'
%!   @() RWLensFresnel ([1 2], 1, F),        'Input must be real scalar.'
%!   @() RWLensFresnel (1, 1.5, F),          behind
%!   @() RWLensFresnel (1, fEff, F),         behind
%!   @() RWLensFresnel (0, 0.1, F),          behind
%!   @() RWLensFresnel (1, 0.4, S),          behind
%!   @() RWLensForvard (1i, 1, F),           'Input must be real scalar.'
%!   @() RWLensForvard (1, 1, {F}),          'Input field is not a Raywright field.'
%!   @() RWLensForvard (1, 1, F(:, 1:16)),   'Input field is not a Raywright field.'
%!   @() RWConvert (single (F)),             'Input field is not a Raywright field.'
%!   @() RWConvert (F(1:15, 1:16)),          'Input field is not a Raywright field.'
%!   @() RWLens (1, 0, 0, S),                'No spherical coordinates allowed. Use RWConvert first'
%!   @() RWAxicon (3, 1.5, 0, 0, S),         'No spherical coordinates allowed. Use RWConvert first'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end

%!test
%! ## Curvature set, carried and cleared; the other commands accept the field again after
%! ## RWConvert; inputs unchanged; z is read from the first element of an array.
%! F = gaussian (16, 0.01, 1e-6, 0.002);
%! F(5, end) = 1.7;
%! z = [0.5 7];
%! keepF = F + 0; keepz = z + 0;
%! S = RWLensForvard (2, z, F);
%! assert (isequal (F, keepF) && isequal (z, keepz));
%! keepS = S + 0;
%! fEff = effective_focal_length (2, F);
%! assert (real (S(1:5, end)), [0.01 * (fEff - 0.5) / fEff; 1e-6; 16; 1 / (fEff - 0.5); 1], -1e-15);
%! assert (imag (S(:, end)), zeros (16, 1));
%! T = RWTilt (1e-4, 0, S);
%! assert (T(4, end), S(4, end));
%! C = RWConvert (S);
%! assert (real (C(1:5, end)), [real(S(1:3, end)); 0; 1]);
%! assert (isequal (S, keepS));
%! L = RWLens (1, 0, 0, C);
%! A = RWAxicon (3, 1.5, 0, 0, C);
%! assert (L(4, end), 0);
%! assert (A(4, end), 0);
%! ## RWConvert of a field in normal coordinates returns it unchanged.
%! G = gaussian (15, 0.01, 1e-6, 0.002, 0.3);
%! assert (RWConvert (G), G);

%!test
%! ## RWLensForvard then RWConvert equals RWLens then RWForvard sampled on the scaled grid,
%! ## up to the constant phase of the distance: before the focus (m = 1/2, every scaled
%! ## sample on every other normal one, even and odd N) and beyond it (m = -2, the image
%! ## turned about the grid centre).
%! lambda = 1e-6; size = 0.01; w = 0.7e-3; f = 1;
%! cases = {256, 0.5, 1e-7; 255, 0.5, 1e-7; 256, 3, 1e-5};
%! for k = 1:rows (cases)
%!   [n, z, tol] = cases{k, :};
%!   F = gaussian (n, size, lambda, w, 0.3);
%!   A = RWForvard (z, RWLens (f, 0, 0, F));
%!   B = RWConvert (RWLensForvard (f, z, F));
%!   m = real (B(1, end)) / size;
%!   B = B(:, 1:n) * exp (1i * 6.283185308 * z / lambda);
%!   h = floor (n / 2);
%!   if (abs (m) < 1)              # scaled offset j sits at normal offset j * m
%!     j = -2 * floor (n / 8):2:2 * floor (n / 8); a = A(h + 1 + j / 2, h + 1 + j / 2); b = B(h + 1 + j, h + 1 + j);
%!   else
%!     j = -floor (n / 8):floor (n / 8); a = A(h + 1 + 2 * j, h + 1 + 2 * j); b = B(h + 1 + j, h + 1 + j);
%!   end
%!   assert (max (abs (a(:) - b(:))) < tol * max (abs (a(:))), sprintf ('N %d z %g', n, z));
%! end

%!test
%! ## A Gaussian beam focused by a thin lens: after RWLensForvard and RWConvert the beam
%! ## parameter q at planes before, at and behind the waist, and behind the geometric focus, names the waist position
%! ## f / (1 + (f / zR)^2) and radius w0 / sqrt(1 + (zR / f)^2) of the closed form.
%! lambda = 1e-6; w0 = 1e-3; f = 3; n = 256;
%! zR = pi * w0 ^ 2 / lambda;
%! waistAt = f / (1 + (f / zR) ^ 2);
%! waist = w0 / sqrt (1 + (zR / f) ^ 2);
%! F = gaussian (n, 0.02, lambda, w0);
%! for z = [0.8, waistAt, 2.3, 5]
%!   q = beam_parameter (RWConvert (RWLensForvard (f, z, F)));
%!   assert (abs ((z - real (q)) / waistAt - 1) < 1e-3, sprintf ('z %g', z));
%!   assert (abs (sqrt (lambda * (-imag (q)) / pi) / waist - 1) < 1e-3, sprintf ('z %g', z));
%! end

%!test
%! ## A diverging lens: the grid grows by (f - z) / f, the curvature is negative, the power
%! ## on the physical grid is kept; a second step in spherical coordinates continues the
%! ## first (1/f_eff = 1/f2 + curvature).
%! F = gaussian (64, 0.01, 1e-6, 0.001, 0.4);
%! G = RWLensForvard (-0.5, 1, F);
%! m = real (G(1, end)) / 0.01;
%! assert (m, 3, 1e-8);
%! assert (real (G(4, end)) < 0);
%! power = @(F) sum (sum (abs (F(:, 1:rows (F))) .^ 2)) * real (F(1, end)) ^ 2;
%! assert (power (G), power (F), 1e-12 * power (F));
%! whole = RWLensForvard (2, 1.5, F);
%! parts = RWLensForvard (1e30, 0.9, RWLensForvard (2, 0.6, F));
%! assert (parts(:, 1:64), whole(:, 1:64), 1e-10 * max (abs (whole(:))));
%! assert (real (parts(1:4, end)), real (whole(1:4, end)), -1e-12);

%!test
%! ## Exactly at the focus RWLensForvard collapses the grid: size 0, curvature -Inf,
%! ## samples not finite. Behind it size and curvature turn negative.
%! F = gaussian (16, 0.01, 1e-6, 0.002);
%! fEff = effective_focal_length (1, F);
%! G = RWLensForvard (1, fEff, F);
%! assert (real (G(1, end)), 0);
%! assert (real (G(4, end)), -Inf);
%! assert (! any (isfinite (G(:, 1:16)(:))));
%! B = RWLensForvard (1, 2, F);
%! assert (real (B(1, end)) < 0 && real (B(4, end)) < 0);

%!test
%! ## RWLensFresnel focuses a Gaussian beam as the closed form says: w^2(z) is a parabola
%! ## whose minimum lies at f / (1 + (f / zR)^2) with value w0^2 / (1 + (zR / f)^2). The
%! ## convolution takes the spacing as size / (N - 1), so the beam is laid out and
%! ## measured on that spacing; w comes from the log of the central intensity profile
%! ## (the cell-integrated kernel leaves faint far tails that would sway a second moment).
%! lambda = 1e-6; w0 = 1e-3; f = 3; n = 512; side = 0.016;
%! zR = pi * w0 ^ 2 / lambda;
%! waistAt = f / (1 + (f / zR) ^ 2);
%! waist = w0 / sqrt (1 + (zR / f) ^ 2);
%! F = gaussian (n, side, lambda, w0, 0, side / (n - 1));
%! zs = waistAt + 0.2 * (-3:3);
%! w2 = zeros (1, numel (zs));
%! for k = 1:numel (zs)
%!   G = RWLensFresnel (f, zs(k), F);
%!   I = abs (G(n / 2 + 1, 1:n)) .^ 2;
%!   keep = I > 0.05 * max (I);
%!   x = ((0:n-1) - n / 2) * real (G(1, end)) / (n - 1);
%!   c = polyfit (x(keep) .^ 2, log (I(keep)), 1);
%!   w2(k) = -2 / c(1);
%! end
%! p = polyfit (zs, w2, 2);
%! assert (abs (-p(2) / (2 * p(1)) / waistAt - 1) < 1e-3);
%! assert (abs (sqrt (p(3) - p(2) ^ 2 / (4 * p(1))) / waist - 1) < 1e-3);

%!test
%! ## A diverging lens: RWLensFresnel accepts any z > 0 and grows the grid as
%! ## RWLensForvard does, with the same parameter column; its samples are RWFresnel's over
%! ## the scaled distance, divided by the scale.
%! F = gaussian (64, 0.01, 1e-6, 0.001);
%! G = RWLensFresnel (-0.5, 1, F);
%! H = RWLensForvard (-0.5, 1, F);
%! assert (real (G(1:5, end)), real (H(1:5, end)));
%! assert (real (G(1, end)) / 0.01, 3, 1e-8);
%! fEff = effective_focal_length (-0.5, F);
%! P = RWFresnel (fEff / (fEff - 1), F);
%! assert (G(:, 1:64), P(:, 1:64) / 3, 1e-8 * max (abs (P(:))));
