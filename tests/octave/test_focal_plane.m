% RWFocalPlane against the Fraunhofer sum written out as matrices, the Airy pattern
% [2 J1(v)/v]^2 with its first zero at 1.22 lambda f / D, power kept on the full window,
% the image of a tilt where its help says, and the field it returns.

%!function G = literal_focus (f, window, n, F)
%!  ## dx^2 / (i lambda f) E F E.', E(k, j) = exp(-2i pi u_k x_j / (lambda f)).
%!  N = rows (F); L = real (F(1, end)); lambda = real (F(2, end));
%!  x = ((0:N-1) - floor (N / 2)) * L / N;
%!  u = ((0:n-1) - floor (n / 2)) * window / n;
%!  E = exp (-2i * pi * u.' * x / (lambda * f));
%!  G = (L / N)^2 / (1i * lambda * f) * E * F(:, 1:N) * E.';
%!endfunction

%!test
%! ## Every sample of the sum, on odd and even grids, real and complex inputs, windows
%! ## wider than one period lambda f / dx (aliased) and narrower; the parameter column.
%! for c = {{64, 40, 'complex', 0.3, 2e-3}, {65, 31, 'real', 0.1, 5e-4}, {300, 12, 'complex', 2, 2e-2}, ...
%!          {32, 33, 'real', 0.05, 1e-3}}
%!   [N, n, kind, f, window] = c{1}{:};
%!   F = rw_random_field (N, kind);
%!   G = RWFocalPlane (f, window, n, F);
%!   R = literal_focus (f, window, n, F);
%!   assert (size (G), [n, n + 1]);
%!   assert (max (abs (G(:, 1:n)(:) - R(:))), 0, 1e-12 * max (abs (R(:))));
%!   assert (real (G(1:5, end)), [window; 1e-6; n; 0; 0]);
%! end

%!test
%! ## The Airy pattern of a pupil of diameter D, 16 samples per lambda f / D: within the
%! ## pupil's own sampling error of [2 J1(v)/v]^2, v = pi D r / (lambda f), darkest on the
%! ## ring 1.22 lambda f / D; and the exact centre value (pi D^2 / 4)^2 / (lambda f)^2
%! ## up to the pupil's sampled area.
%! N = 1024; L = 0.01; lambda = 0.55e-6; D = L / 2; f = 0.25; q = 16; n = 128;
%! F = RWCircAperture (D / 2, 0, 0, RWBegin (L, lambda, N));
%! window = n * lambda * f / (q * D);
%! G = RWFocalPlane (f, window, n, F);
%! I = abs (G(:, 1:n)).^2;
%! u = ((0:n-1) - n / 2) * window / n;
%! [U, V] = meshgrid (u);
%! v = pi * D * hypot (U, V) / (lambda * f);
%! airy = (2 * besselj (1, v) ./ v).^2; airy(v == 0) = 1;
%! area = sum (sum (abs (F(:, 1:N)) > 0)) * (L / N)^2;
%! peak = (area / (lambda * f))^2;
%! assert (I(n / 2 + 1, n / 2 + 1), peak, 1e-12 * peak);
%! assert (max (abs (I(:) / peak - airy(:))), 0, 5e-4);
%! ## The first dark ring: the minimum along the x axis between 1 and 1.5 lambda f / D.
%! row = I(n / 2 + 1, :); near = find (u > lambda * f / D & u < 1.5 * lambda * f / D);
%! [~, k] = min (row(near));
%! assert (abs (u(near(k)) - 1.22 * lambda * f / D) <= window / n);

%!test
%! ## On the full window lambda f / dx with n = N the transform is the unitary DFT: the
%! ## power on the cells is kept. A tilt RWTilt(tx, ty) moves the image to -f (tx, ty).
%! N = 128; L = 0.004; lambda = 1e-6; f = 0.2; dx = L / N;
%! F = rw_random_field (N, 'complex'); F(1:3, end) = [L; lambda; N];
%! window = lambda * f / dx;
%! G = RWFocalPlane (f, window, N, F);
%! assert (sum (abs (G(:, 1:N)(:)).^2) * (window / N)^2, sum (abs (F(:, 1:N)(:)).^2) * dx^2, ...
%!         1e-12 * sum (abs (F(:, 1:N)(:)).^2) * dx^2);
%! n = 64; window = 2e-4; du = window / n;
%! P = RWCircAperture (1.5e-3, 0, 0, RWBegin (L, lambda, N));
%! tx = 12 * du / f; ty = -7 * du / f;
%! I = abs (RWFocalPlane (f, window, n, RWTilt (tx, ty, P))(:, 1:n)).^2;
%! [~, at] = max (I(:)); [r, c] = ind2sub ([n n], at);
%! assert ([c - 1 - n / 2, r - 1 - n / 2] * du, -f * [tx, ty], 1e-12);

%!test
%! ## The input is not changed; the second call with the same geometry (its transform
%! ## kept) and a call after the plug-in is unloaded give the same bits; a real field gives
%! ## the bits of the same field held as complex.
%! F = rw_random_field (200, 'complex'); keep = F + 0;
%! G = RWFocalPlane (0.4, 3e-3, 50, F);
%! assert (isequal (F, keep));
%! assert (isequal (RWFocalPlane (0.4, 3e-3, 50, F), G));
%! clear RWFocalPlane
%! assert (isequal (RWFocalPlane (0.4, 3e-3, 50, F), G));
%! R = rw_random_field (200, 'real');
%! assert (isequal (RWFocalPlane (0.4, 3e-3, 50, R), RWFocalPlane (0.4, 3e-3, 50, complex (R))));

%!test
%! ## A step of RWSystem: the bits of the call itself, followed by other steps.
%! F = RWCircAperture (1e-3, 0, 0, RWBegin (0.004, 1e-6, 64));
%! assert (isequal (RWSystem ({{'RWFocalPlane', 0.5, 2e-3, 32}}, F), RWFocalPlane (0.5, 2e-3, 32, F)));
%! G = RWSystem ({{'RWLens', 2, 0, 0}, {'RWFocalPlane', 0.5, 2e-3, 33}, {'RWForvard', 0.01}}, F);
%! assert (isequal (G, RWForvard (0.01, RWFocalPlane (0.5, 2e-3, 33, RWLens (2, 0, 0, F)))));
