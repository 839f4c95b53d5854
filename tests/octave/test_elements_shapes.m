% Apertures, screens, Gaussian elements, attenuator, lens, tilt and axicon, end to end.

%!function F = textured_field (n, size, lambda)
%!  [c, r] = meshgrid (0:n-1);
%!  F = rw_field ((1 + 0.1 * mod (7 * r + 3 * c, 5)) .* exp (1i * (0.3 * r - 0.7 * c)), size, lambda);
%!endfunction

%!function [X, Y] = grid_xy (n, size)
%!  ## x along the columns, y along the rows, the centre at index n/2 counted from 0.
%!  [X, Y] = meshgrid (((0:n-1) - floor (n / 2)) * (size / n));
%!endfunction

%!test
%! ## Every command: parameter copy (fft_count 1.5 -> 1, curvature carried, the rest of
%! ## the column cleared), shape, and the input left as it was.
%! calls = {@(F) RWCircAperture(0.002, 0, 0, F), @(F) RWCircScreen(0.002, 0, 0, F), ...
%!          @(F) RWRectAperture(0.004, 0.002, 0, 0, 30, F), @(F) RWRectScreen(0.004, 0.002, 0, 0, 30, F), ...
%!          @(F) RWGaussAperture(0.002, 0, 0, 1, F), @(F) RWGaussScreen(0.002, 0, 0, 0.5, F), ...
%!          @(F) RWSuperGaussAperture(0.002, 3, 0, 0, 1, F), @(F) RWSuperGaussScreen(0.002, 3, 0, 0, 0.5, F), ...
%!          @(F) RWIntAttenuator(0.5, F), @(F) RWTilt(1e-4, 2e-4, F), ...
%!          @(F) RWLens(0.5, 0, 0, F), @(F) RWAxicon(3.1, 1.5, 0, 0, F)};
%! spherical_ok = [true(1, 10), false, false];
%! for k = 1:numel (calls)
%!   F = textured_field (16, 0.01, 1e-6);
%!   F(4:5, end) = [0.3 * spherical_ok(k); 1.5];
%!   F(9, end) = 7;
%!   F(2, end) = 1e-6 + 2i;
%!   keep = F + 0;
%!   G = calls{k} (F);
%!   assert (size (G), [16 17]);
%!   column = [0.01; 1e-6; 16; 0.3 * spherical_ok(k); 1; zeros(11, 1)];
%!   assert (isequal (G(:, end), column), func2str (calls{k}));
%!   assert (isequal (F, keep), func2str (calls{k}));
%!   assert (! any (isnan (G(:))), func2str (calls{k}));
%! end

%!test
%! ## Positions on an 8 x 8 grid of 1 mm samples (centre at row 5, column 5 in Octave
%! ## indices): x_shift moves along the columns, y_shift along the rows.
%! F = rw_field (reshape (1:64, 8, 8) + 0.5i);
%! F(1:3, end) = [0.008; 1e-6; 8];
%! expected = [0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 1 0
%!             0 0 0 0 0 1 1 1
%!             0 0 0 0 0 0 1 0
%!             0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 0 0];
%! G = RWCircAperture (0.0012, 0.002, -0.001, F);
%! assert (G(:, 1:8), F(:, 1:8) .* expected);
%! G = RWCircScreen (0.0012, 0.002, -0.001, F);
%! assert (G(:, 1:8), F(:, 1:8) .* ! expected);
%! ## A 7 mm x 1 mm bar: Phi = 0 along the row, 90 along the column, +45 from +x towards
%! ## lower rows.
%! bar = zeros (8); bar(5, 2:8) = 1;
%! assert (RWRectAperture (0.007, 0.001, 0, 0, 0, F)(:, 1:8), F(:, 1:8) .* bar);
%! assert (RWRectAperture (0.007, 0.001, 0, 0, 90, F)(:, 1:8), F(:, 1:8) .* bar');
%! diagonal = [0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 0 0
%!             0 0 0 0 0 0 1 0
%!             0 0 0 0 0 1 0 0
%!             0 0 0 0 1 0 0 0
%!             0 0 0 1 0 0 0 0
%!             0 0 1 0 0 0 0 0
%!             0 0 0 0 0 0 0 0];
%! assert (RWRectAperture (0.007, 0.001, 0, 0, 45, F)(:, 1:8), F(:, 1:8) .* diagonal);
%! assert (RWRectScreen (0.007, 0.001, 0, 0, 45, F)(:, 1:8), F(:, 1:8) .* ! diagonal);
%! ## The rectangle's shift: a 3 mm x 1 mm bar centred on column 4, row 7.
%! shifted = zeros (8); shifted(7, 3:5) = 1;
%! assert (RWRectAperture (0.003, 0.001, -0.001, 0.002, 0, F)(:, 1:8), F(:, 1:8) .* shifted);

%!test
%! ## Edges: the circle's rim is inside (aperture and screen are complements); the
%! ## rectangle's edge passes both.
%! F = textured_field (8, 0.008, 1e-6);
%! A = RWCircAperture (0.002, 0, 0, F); S = RWCircScreen (0.002, 0, 0, F);
%! assert (A(:, 1:8) + S(:, 1:8), F(:, 1:8));
%! assert (nnz (A(:, 1:8)), 13);
%! assert (nnz (RWCircAperture (0, 0, 0, F)(:, 1:8)), 1);
%! A = RWRectAperture (0.002, 0.002, 0, 0, 0, F); S = RWRectScreen (0.002, 0, 0, 0, 0, F);
%! assert (nnz (A(:, 1:8)), 9);
%! S = RWRectScreen (0.002, 0.002, 0, 0, 0, F);
%! assert (nnz (S(:, 1:8)), 63);
%! assert (S(5, 5), 0);
%! assert (RWRectAperture (-1, 1, 0, 0, 0, F)(:, 1:8), zeros (8));
%! assert (RWRectScreen (-1, 1, 0, 0, 0, F)(:, 1:8), F(:, 1:8));

%!test
%! ## Power through a circular aperture from a uniform field: the area pi R^2.
%! n = 512; size = 0.01; R = 0.003;
%! F = RWCircAperture (R, 0.0004, -0.0007, RWBegin (size, 1e-6, n));
%! power = sum (sum (abs (F(:, 1:n)) .^ 2)) * (size / n) ^ 2;
%! assert (power, pi * R ^ 2, 2e-3 * pi * R ^ 2);
%! S = RWCircScreen (R, 0.0004, -0.0007, RWBegin (size, 1e-6, n));
%! assert (sum (sum (abs (S(:, 1:n)) .^ 2)) * (size / n) ^ 2 + power, size ^ 2, 1e-12);

%!test
%! ## Gaussian and super-Gaussian profiles against their formulas over meshgrid.
%! n = 32; size = 0.02; w = 0.003; xs = 0.0021; ys = -0.0013;
%! F = textured_field (n, size, 1e-6);
%! [X, Y] = grid_xy (n, size);
%! r2 = (X - xs) .^ 2 + (Y - ys) .^ 2;
%! samples = F(:, 1:n);
%! cases = {RWGaussAperture(w, xs, ys, 0.64, F), 0.8 * exp(-r2 / (2 * w ^ 2)); ...
%!          RWGaussScreen(w, xs, ys, 0.09, F), sqrt(1 - 0.91 * exp(-r2 / w ^ 2)); ...
%!          RWSuperGaussAperture(w, 1, xs, ys, 0.64, F), 0.8 * exp(-r2 / (2 * w ^ 2)); ...
%!          RWSuperGaussAperture(w, 3, xs, ys, 0.64, F), 0.8 * exp(-0.5 * (sqrt(r2) / w) .^ 6); ...
%!          RWSuperGaussScreen(w, 2.5, xs, ys, 0.25, F), sqrt(1 - 0.75 * exp(-(sqrt(r2) / w) .^ 5)); ...
%!          RWIntAttenuator(0.36, F), 0.6 * ones(n)};
%! for k = 1:rows (cases)
%!   assert (cases{k, 1}(:, 1:n), samples .* cases{k, 2}, 1e-13);
%! end
%! ## Centre on a sample: intensity 1/e of the centre's at r = w.
%! I = abs (RWGaussAperture (0.002, 0.001, 0, 1, RWBegin (0.016, 1e-6, 16))) .^ 2;
%! assert (I(9, 10), 1);
%! assert ([I(9, 12), I(11, 10)], exp (-1) * [1 1], 1e-15);
%! assert (RWIntAttenuator (0.25, F)(:, 1:n), samples / 2);

%!test
%! ## Zero widths: the Gaussians' limit, the super-Gaussian screen passes all.
%! F = textured_field (8, 0.008, 1e-6);
%! G = RWGaussAperture (0, 0, 0, 0.25, F);
%! expected = zeros (8); expected(5, 5) = 0.5 * F(5, 5);
%! assert (G(:, 1:8), expected);
%! G = RWGaussScreen (0, 0, 0, 0.25, F);
%! expected = F(:, 1:8); expected(5, 5) = 0.5 * F(5, 5);
%! assert (G(:, 1:8), expected, 1e-15);
%! assert (RWSuperGaussScreen (0, 3, 0.001, 0, 0, F)(:, 1:8), F(:, 1:8));
%! assert (RWSuperGaussAperture (0, 3, 0.001, 0, 1, F), RWSuperGaussAperture (1, 3, 0.001, 0, 1, F));
%! assert (all (isnan (RWGaussAperture (0.002, 0, 0, -1, F)(:, 1:8)(:))));

%!test
%! ## Lens phase against the closed form, with its own constant 6.2831852.
%! n = 64; size = 0.02; lambda = 0.5e-6; f = 1.5; xs = 0.002; ys = -0.003;
%! F = textured_field (n, size, lambda);
%! [X, Y] = grid_xy (n, size);
%! k = 6.2831852 / lambda;
%! expected = F(:, 1:n) .* exp (-1i * k * ((X - xs) .^ 2 + (Y - ys) .^ 2) / (2 * f));
%! assert (RWLens (f, xs, ys, F)(:, 1:n), expected, 1e-10);
%! ## The lens centre on a sample leaves it unchanged; intensity is kept.
%! G = RWLens (0.4, 0.003125, -0.0025, F);   # column 43, row 25
%! assert (G(25, 43), F(25, 43));
%! assert (abs (G(:, 1:n)), abs (F(:, 1:n)), 1e-14);
%! ## Argument 3 is read without the scalar check: its first element.
%! assert (RWLens (f, xs, [ys 1], F), RWLens (f, xs, ys, F));
%! assert (all (isnan (RWLens (0, 0, 0, F)(:, 1:n)(:))));

%!test
%! ## Tilt: one phase turn across the grid for tx = lambda/size, along the right axis.
%! n = 16; size = 0.01; lambda = 1e-6;
%! F = RWBegin (size, lambda, n);
%! G = RWTilt (lambda / size, 0, F);
%! [X, Y] = grid_xy (n, size);
%! assert (G(:, 1:n), exp (-1i * 6.283185308 * X / size), 1e-13);
%! assert (G(9, 9), 1);
%! G = RWTilt (0, lambda / size, F);
%! assert (G(:, 1:n), exp (-1i * 6.283185308 * Y / size), 1e-13);
%! F = textured_field (n, size, lambda);
%! assert (RWTilt (0, 0, F)(:, 1:n), F(:, 1:n));

%!test
%! ## Axicon: phase falling linearly with the distance from its centre.
%! n = 32; size = 0.02; lambda = 0.6e-6; phi = 3.0; n1 = 1.45; xs = -0.003125; ys = 0.0025;
%! F = textured_field (n, size, lambda);
%! [X, Y] = grid_xy (n, size);
%! theta = asin (n1 * cos (phi / 2) + phi / 2 - 1.5707963);
%! expected = F(:, 1:n) .* exp (-1i * (6.2831852 / lambda * theta) * hypot (X - xs, Y - ys));
%! G = RWAxicon (phi, n1, xs, ys, F);
%! assert (G(:, 1:n), expected, 1e-10);
%! assert (G(21, 12), F(21, 12));
%! assert (RWAxicon (phi, n1, xs, [ys 7], F), G);
%! assert (all (isnan (RWAxicon (0.5, 3, 0, 0, F)(:, 1:n)(:))));

%!test
%! ## Spherical coordinates: refused by the lens and the axicon, accepted by the tilt.
%! F = RWBegin (0.01, 1e-6, 16);
%! F(4, end) = -2;
%! rw_assert_error (@() RWLens (1, 0, 0, F), 'No spherical coordinates allowed. Use RWConvert first');
%! rw_assert_error (@() RWAxicon (3.1, 1.5, 0, 0, F), 'No spherical coordinates allowed. Use RWConvert first');
%! G = RWTilt (1e-4, 0, F);
%! assert (G(4, end), -2);
%! ## The field check still comes first.
%! rw_assert_error (@() RWLens (1, 0, 0, F(:, 1:16)), 'Input field is not a Raywright field.');

%!test
%! ## RWCircApertureArea against the Airy pattern [2 J1(v)/v]^2 of the true disc, within
%! ## ten rings of the far field (RWFieldFFT), at the same N as RWCircAperture: several
%! ## times closer (measured 3.8-10x), to the bounds of its help. Its samples wholly
%! ## inside are RWCircAperture's, bit for bit; the input is unchanged.
%! cases = [256 10.3 1.5e-3; 512 20.3 4e-4; 1024 40.3 1e-4; 512 19.77 4e-4];
%! for k = 1:rows (cases)
%!   n = cases(k, 1); R = cases(k, 2);
%!   F = RWBegin (n, 1e-6, n);              # spacing 1
%!   kept = F + 0;
%!   v = pi * 2 * R * ((0:n-1) - n/2) / n;
%!   airy = (2 * besselj (1, v) ./ v) .^ 2; airy(n/2 + 1) = 1;
%!   rings = abs (v) < 33;
%!   hard = RWIntensity (1, RWFieldFFT (1, RWCircAperture (R, 0, 0, F)))(n/2 + 1, rings);
%!   A = RWCircApertureArea (R, 0, 0, F);
%!   area = RWIntensity (1, RWFieldFFT (1, A))(n/2 + 1, rings);
%!   e_hard = max (abs (hard - airy(rings))); e_area = max (abs (area - airy(rings)));
%!   assert (e_area < cases(k, 3) && e_area < e_hard / 3, sprintf ('N %d: %g against %g', n, e_area, e_hard));
%!   assert (isequal (F, kept));
%!   whole = A(:, 1:n) == 1;
%!   assert (nnz (whole) > 0 && isequal (RWCircAperture (R, 0, 0, F)(:, 1:n)(whole), A(:, 1:n)(whole)));
%!   assert (sum (sum (real (A(:, 1:n)))), pi * R^2, 1e-9 * pi * R^2);
%! end
