% Normalisation to unit power and the Strehl ratio.

%!function p = power_by_sum (F)
%!  ## Power as defined: sum of |F|^2 over the samples times the cell area (size/N)^2.
%!  n = rows (F);
%!  p = 0;
%!  for c = 1:n
%!    for r = 1:n
%!      p = p + abs (F(r, c))^2 * (F(1, end) / n)^2;
%!    end
%!  end
%!endfunction

%!function F = flat_top (n, radius, phase)
%!  ## A uniform disc of the given radius (in samples) with the given phase map.
%!  [x, y] = meshgrid ((0:n-1) - n/2);
%!  F = rw_field ((x.^2 + y.^2 <= radius^2) .* exp (1i * phase));
%!endfunction

%!test
%! ## Uniform fields: the cell areas add up to the grid area.
%! [G, NC] = RWNormal (RWBegin (1, 1e-6, 8));
%! assert (NC, 1);
%! assert (G(:, 1:8), ones (8));
%! [G, NC] = RWNormal (RWBegin (2, 1e-6, 8));
%! assert (NC, 4);
%! assert (G(:, 1:8), 0.5 * ones (8));
%! assert (size (NC), [1 1]);

%!test
%! ## Unit power afterwards, and NC is the power it divided out.
%! rand ('state', 3);
%! for n = [8 16 30]
%!   s = (rand (n) - 0.5) .* exp (2i * pi * rand (n));
%!   F = rw_field (s, 0.003 * n, 633e-9);
%!   [G, NC] = RWNormal (F);
%!   assert (NC, power_by_sum (F), 1e-14 * NC);
%!   assert (power_by_sum (G), 1, 1e-14);
%!   assert (G(:, 1:n), s / sqrt (NC), 1e-14 * max (abs (s(:))) / sqrt (NC));
%! end

%!test
%! ## A constant phase factor changes neither NC nor the Strehl ratio.
%! rand ('state', 4);
%! s = rand (16) .* exp (1i * rand (16));
%! F = rw_field (s); G = rw_field (s * exp (0.7i));
%! [~, a] = RWNormal (F); [~, b] = RWNormal (G);
%! assert (b, a, 1e-14 * a);
%! assert (RWStrehl (G), RWStrehl (F), 1e-14);

%!test
%! ## The parameter column is carried; fft_count comes out whole.
%! F = rw_field (ones (8), 0.02, 5e-7);
%! F(4:5, 9) = [0.25; 2.5];
%! [G, ~] = RWNormal (F);
%! assert (G(1:5, 9), [0.02; 5e-7; 8; 0.25; 2]);

%!test
%! ## Strehl ratio: 1 when all samples share a phase, 0 for cancelling halves.
%! assert (RWStrehl (RWBegin (1, 1e-6, 8)), 1);
%! assert (RWStrehl (rw_field (3i * ones (8))), 1);
%! s = ones (8); s(:, 1:4) = -1;
%! assert (RWStrehl (rw_field (s)), 0);
%! s = zeros (8); s(3, 6) = 2 - 1i;
%! assert (RWStrehl (rw_field (s)), 1, eps);
%! assert (RWStrehl (flat_top (64, 20, zeros (64))), 1);

%!test
%! ## Defocus over a flat-top disc, phase a (2 rho^2 - 1) (no piston, no tilt), rms
%! ## a / sqrt(3): the exact ratio of the continuous disc is (sin(a)/a)^2, and for small
%! ## aberrations it follows Marechal's exp(-sigma^2).
%! n = 256; radius = 100;
%! [x, y] = meshgrid ((0:n-1) - n/2);
%! rho2 = (x.^2 + y.^2) / radius^2;
%! inside = rho2 <= 1;
%! previous = 1;
%! for a = [0.1 0.2 0.3 0.5]
%!   u = 2 * rho2 - 1;
%!   u = u - mean (u(inside));          # exact piston removal on the sampled disc
%!   phase = a * u;
%!   sigma = sqrt (mean (phase(inside).^2));
%!   assert (sigma, a / sqrt (3), 1e-3 * a);
%!   SR = RWStrehl (flat_top (n, radius, phase));
%!   assert (SR, (sin (a) / a)^2, 1e-3);
%!   assert (SR, exp (-sigma^2), sigma^4);
%!   assert (SR < previous);
%!   previous = SR;
%! end

%!test
%! ## A Gaussian random phase of rms sigma: the mean of exp(i phi) is exp(-sigma^2/2).
%! randn ('state', 5);
%! n = 256;
%! for sigma = [0.05 0.1 0.2 0.5]
%!   phase = sigma * randn (n);
%!   phase = phase - mean (phase(:));
%!   s = sqrt (mean (phase(:).^2));
%!   assert (RWStrehl (rw_field (exp (1i * phase))), exp (-s^2), s^4 / 10);
%! end

%!test
%! ## No power: both commands refuse it with the same message.
%! Z = rw_field (zeros (8));
%! rw_assert_error (@() RWNormal (Z), 'Zero beam power', 2);
%! rw_assert_error (@() RWStrehl (Z), 'Zero beam power');
%! rw_assert_error (@() RWNormal (rw_field (ones (8), 0)), 'Zero beam power', 2);   # size 0
%! rw_assert_error (@() RWNormal (ones (8)), 'Input field is not a Raywright field.', 2);
%! rw_assert_error (@() RWStrehl (ones (8, 9)), 'Input field is not a Raywright field.');

%!test
%! ## Inputs are never modified.
%! F = rw_field (reshape (1:64, 8, 8) * (1 - 2i));
%! keep = F + 0;
%! [G, NC] = RWNormal (F); SR = RWStrehl (F);
%! assert (F, keep);

%!test
%! ## The help's example: defocus of 0.5 peak over a sampled hole gives 0.919.
%! F = RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256));
%! assert (RWStrehl (RWZernike (2, 0, 0.002, 0.5, F)), 0.919, 5e-4);
