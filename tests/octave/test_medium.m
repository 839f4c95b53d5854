% Finite-difference propagation through a medium (RWSteps).

%!function [F, X, Y] = gaussian (n, size, lambda, w0, x0)
%!  ## A Gaussian beam sampled on the scheme's spacing size / (N - 1), centre at N/2.
%!  d = size / (n - 1);
%!  [X, Y] = meshgrid (((0:n-1) - n / 2) * d);
%!  F = rw_field (exp (-((X - x0) .^ 2 + Y .^ 2) / w0 ^ 2), size, lambda);
%!endfunction

%!function P = power_of (F)
%!  P = sum (sum (abs (F(:, 1:rows (F))) .^ 2));
%!endfunction

%!test
%! ## Every message, in the gateway's order.
%! F = RWBegin (0.01, 1e-6, 16);
%! S = F; S(4, end) = 2;
%! cases = {{[1 2], 1, ones(16), F}, 'Z must be a real scalar.';
%!          {single(1), 1, ones(16), F}, 'Z must be a real scalar.';
%!          {0.1, 2i, ones(16), F}, 'Number of steps must be real scalar.';
%!          {0.1, 1, ones(16), 'abc'}, 'Input field is not a Raywright field.';
%!          {0.1, -1, ones(16), F}, 'Number of steps must be a positive number.';
%!          {0.1, 1e300, ones(16), F}, 'Number of steps must be at most 2147483647.';
%!          {0.1, 1, ones(16), F(:, 1:16)}, 'Input field is not a Raywright field.';
%!          {0.1, 1, ones(16, 17), F}, 'The complex refractive index array must be square and must have equal dimensions as the input field.';
%!          {0.1, 1, ones(15, 16), F}, 'The complex refractive index array must be square and must have equal dimensions as the input field.';
%!          {0.1, 1, ones(16), S}, 'Spherical coordinates not allowed. Use RWConvert first.';
%!          {0.1, 0, ones(16), S}, 'Spherical coordinates not allowed. Use RWConvert first.';
%!          {0.1, 1, cell(16), F}, 'The complex refractive index array must be numeric.'};
%! for k = 1:rows (cases)
%!   args = cases{k, 1};
%!   rw_assert_error (@() RWSteps (args{:}), cases{k, 2});
%! end

%!test
%! ## Free space: against the closed-form Gaussian beam at z = zR (w = sqrt(2) w0, on-axis
%! ## amplitude 1/sqrt(2), Gouy phase -pi/4) and against RWForvard on the same spacing.
%! ## The error falls as dz falls, to the floor of the spatial differences.
%! n = 128; size = 4e-3; lambda = 1e-6; w0 = 2e-4;
%! [F, X, Y] = gaussian (n, size, lambda, w0, 0);
%! zR = pi * w0 ^ 2 / lambda;
%! exact = exp (-(X .^ 2 + Y .^ 2) / (w0 ^ 2 * (1 + 1i))) / (1 + 1i);
%! Ffwd = F; Ffwd(1, end) = size * n / (n - 1);
%! H = RWForvard (zR, Ffwd);
%! H = H(:, 1:n) / exp (1i * angle (H(n/2+1, n/2+1))) * exp (-1i * pi / 4);
%! assert (max (abs (H(:) - exact(:))) < 2e-3);
%! err = [];
%! for ns = [2 4 8 32]
%!   G = RWSteps (zR / ns, ns, ones (n), F);
%!   u = G(:, 1:n);
%!   err(end + 1) = max (abs (u(:) - exact(:)));
%!   centre = u(n/2+1, n/2+1);
%! end
%! assert (all (diff (err) < 0));
%! assert (err(1) > 4 * err(end));
%! assert (err(end) < 6e-3);
%! assert (abs (centre), 1 / sqrt (2), 6e-3);
%! assert (angle (centre), -pi / 4, 2e-3);
%! assert (max (abs (u(:) - H(:))) < 6e-3);
%! ## Away from the edges the scheme conserves power.
%! assert (power_of (G) / power_of (F), 1, 1e-6);

%!test
%! ## Parabolic GRIN medium n = 1 + 1e-4 - a r^2 / 2: an off-axis beam swings with the
%! ## closed-form period 2 pi / sqrt(a), x(z) = x0 cos(sqrt(a) z); the matched mode
%! ## (w^2 = 2 / (k sqrt(a))) keeps its width. The period comes out within 2 %.
%! n = 128; size = 2e-3; lambda = 1e-6; k = 2 * pi / lambda; a = 400;
%! wm = sqrt (2 / (k * sqrt (a)));
%! [F, X, Y] = gaussian (n, size, lambda, wm, 2e-4);
%! index = 1 + 1e-4 - a * (X .^ 2 + Y .^ 2) / 2;
%! period = 2 * pi / sqrt (a);
%! steps = 40; dz = period / 4 / steps;
%! G = F;
%! for quarter = 1:4
%!   G = RWSteps (dz, steps, index, G);
%!   I = abs (G(:, 1:n)) .^ 2;
%!   centroid = sum (I(:) .* X(:)) / sum (I(:));
%!   width = sqrt (4 * sum (I(:) .* (Y(:) .^ 2)) / sum (I(:)));
%!   assert (centroid, 2e-4 * cos (quarter * pi / 2), 2.5e-5);
%!   assert (width, wm, 0.01 * wm);
%! end

%!test
%! ## The absorbing layer takes power out of a tilted beam once it reaches the edge (the
%! ## layer's strength falls as 1/Nsteps, so a beam that crosses it quickly in a long run
%! ## is partly reflected); before the edge the power is kept.
%! n = 64; size = 2e-3; lambda = 1e-6;
%! [F, X] = gaussian (n, size, lambda, 1e-4, 0);
%! F(:, 1:n) = F(:, 1:n) .* exp (1i * 2 * pi / lambda * 0.004 * X);
%! G = RWSteps (0.005, 20, ones (n), F);
%! assert (power_of (G) / power_of (F), 1, 1e-4);
%! G = RWSteps (0.005, 80, ones (n), F);
%! assert (power_of (G) / power_of (F) < 0.75);

%!test
%! ## The imaginary part of n: intensity changes about as exp(n_im z) whatever the
%! ## wavelength; negative absorbs, positive amplifies.
%! n = 64; size = 4e-3;
%! for lambda = [5e-7, 2e-6]
%!   F = gaussian (n, size, lambda, 3e-4, 0);
%!   for nim = [-2, 2]
%!     G = RWSteps (0.01, 20, complex (ones (n), nim * ones (n)), F);
%!     assert (power_of (G) / power_of (F), exp (nim * 0.2), 0.01 * exp (nim * 0.2));
%!   end
%! end

%!test
%! ## Zero steps or zero distance leave the field; a uniform real index adds the phase
%! ## exp(i (nu - 1) k Nsteps dz), k = 6.283185308 / lambda; real, complex and other classes of n agree.
%! n = 32;
%! F = gaussian (n, 4e-3, 1e-6, 4e-4, 0);
%! F(5, end) = 1.5;
%! for call = {{0.1, 0}, {0, 5}, {0.1, 0.9}, {0.1, -0.5}}
%!   G = RWSteps (call{1}{:}, 1.3 * ones (n), F);
%!   assert (G(:, 1:n), F(:, 1:n));
%!   assert (G(:, end), [F(1:4, end); 1; zeros(n - 5, 1)]);
%! end
%! base = RWSteps (0.02, 3, ones (n), F);
%! glass = RWSteps (0.02, 3, 1.5 * ones (n), F);
%! assert (glass(:, 1:n), base(:, 1:n) * exp (1i * 0.5 * 6.283185308 / 1e-6 * 0.06), 1e-9);
%! assert (RWSteps (0.02, 2.7, ones (n), F), RWSteps (0.02, 2, ones (n), F));
%! assert (RWSteps (0.02, 3, complex (ones (n), zeros (n)), F), base);
%! assert (RWSteps (0.02, 3, int8 (ones (n)), F), base);
%! assert (RWSteps (0.02, 3, single (ones (n)), F), base);
%! assert (RWSteps (0.02, 3, sparse (ones (n)), F), base);
