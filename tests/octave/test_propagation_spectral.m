% Spectral propagation (RWForvard) and the field Fourier transform (RWFieldFFT).

%!function F = random_field (n, size, lambda)
%!  rand ("seed", n); randn ("seed", n);
%!  F = rw_field (randn (n) + 1i * randn (n), size, lambda);
%!endfunction

%!function A = literal_dft (A, s)
%!  ## X(kr, kc) = sum over r, c of x(r, c) exp(s 2 pi i (r kr + c kc) / M), written out.
%!  m = rows (A);
%!  W = exp (s * 2i * pi * mod ((0:m-1)' * (0:m-1), m) / m);
%!  A = W * A * W.';
%!endfunction

%!function sigma = toggled_signs (m)
%!  ## An element toggle over storage order times a column toggle, both from +1.
%!  sigma = zeros (m);
%!  element = 1; column = 1;
%!  for c = 1:m
%!    for r = 1:m
%!      sigma(r, c) = element * column;
%!      element = -element;
%!    end
%!    column = -column;
%!  end
%!endfunction

%!function phi = literal_phase (n, size, lambda, z)
%!  ## w = (fx^2 + fy^2) (|z| lambda 0.5), phi = (trunc(w) - w) 6.283185308 on the centred grid.
%!  [c, r] = meshgrid (0:n-1);
%!  fx = (c - floor (n / 2)) / size;
%!  fy = (r - floor (n / 2)) / size;
%!  w = (fx .* fx + fy .* fy) * (abs (z) * lambda * 0.5);
%!  phi = (fix (w) - w) * 6.283185308;
%!endfunction

%!function G = literal_forvard (z, F)
%!  ## The spectral propagation written out step by step for even N: checkerboard signs,
%!  ## a literal DFT, the reduced transfer phase, the opposite DFT, signs and constant phase.
%!  n = rows (F); size = real (F(1, end)); lambda = real (F(2, end));
%!  p = abs (z) * 6.283185308 / lambda;
%!  sigma = toggled_signs (n);
%!  s = 1 - 2 * (z < 0);
%!  A = literal_dft (sigma .* F(:, 1:n), s) / n;
%!  phi = literal_phase (n, size, lambda, z);
%!  A = A .* exp (s * 1i * phi);
%!  A = literal_dft (A, -s) / n;
%!  G = sigma .* A * exp (1i * p);
%!endfunction

%!function G = centred_forvard (z, F)
%!  ## The same propagation for any N with the spectrum centred by fftshift: zero frequency
%!  ## at row and column floor(N/2) (from 0), the reduced transfer phase applied there.
%!  n = rows (F); size = real (F(1, end)); lambda = real (F(2, end));
%!  phi = literal_phase (n, size, lambda, z);
%!  S = fftshift (fft2 (F(:, 1:n))) .* exp ((1 - 2 * (z < 0)) * 1i * phi);
%!  G = ifft2 (ifftshift (S)) * exp (1i * abs (z) * 6.283185308 / lambda);
%!endfunction

%!function P = power_of (F)
%!  P = sum (sum (abs (F(:, 1:rows (F))) .^ 2));
%!endfunction

%!test
%! ## Against the literal propagation: even N by the written-out steps, every N by the
%! ## centred reference; near and far distances of both signs, many turns of phase.
%! cases = {8, 0.3, 0.01, 1e-6; 16, -0.7, 0.01, 1e-6; 16, 50, 0.004, 6.3e-7; ...
%!          16, -5e4, 0.004, 6.3e-7; 10, 0, 0.01, 1e-6; 9, 0.2, 0.01, 1e-6; ...
%!          11, -3, 0.005, 5e-7; 15, 40, 0.004, 6.3e-7};
%! for k = 1:rows (cases)
%!   [n, z, size, lambda] = cases{k, :};
%!   F = random_field (n, size, lambda);
%!   G = RWForvard (z, F);
%!   scale = max (abs (F(:)));
%!   expected = centred_forvard (z, F);
%!   if (mod (n, 2) == 0)
%!     assert (max (max (abs (expected - literal_forvard (z, F)))) < 1e-12 * scale);
%!   end
%!   assert (max (max (abs (G(:, 1:n) - expected))) < 1e-12 * scale, sprintf ('N %d z %g', n, z));
%!   assert (G(:, end), F(:, end));
%! end

%!test
%! ## A uniform field keeps its samples up to the constant phase of |z|, for either sign;
%! ## power is conserved; z = 0 returns the input.
%! lambda = 1e-6;
%! for z = [0.25 -0.25 3.7 -1e-3]
%!   G = RWForvard (z, RWBegin (0.01, lambda, 32));
%!   assert (max (max (abs (G(:, 1:32) - exp (1i * 6.283185308 * abs (z) / lambda)))) < 1e-12);
%! end
%! for n = [64 33]
%!   F = random_field (n, 0.01, 1e-6);
%!   for z = [0.1 -2 40]
%!     assert (abs (power_of (RWForvard (z, F)) / power_of (F) - 1) < 1e-12);
%!   end
%!   G = RWForvard (0, F);
%!   assert (max (max (abs (G(:, 1:n) - F(:, 1:n)))) < 1e-12 * max (abs (F(:))));
%! end

%!test
%! ## Forward then backward returns the input times exp(2i 6.283185308 |z| / lambda);
%! ## the input is never modified.
%! for n = [32 31]
%!   F = random_field (n, 0.008, 8e-7);
%!   kept = F + 0;
%!   for z = [0.05 1.5]
%!     back = RWForvard (-z, RWForvard (z, F));
%!     expected = F(:, 1:n) * exp (2i * 6.283185308 * z / 8e-7);
%!     assert (max (max (abs (back(:, 1:n) - expected))) < 1e-12 * max (abs (F(:))));
%!   end
%!   assert (isequal (F, kept));
%! end

%!test
%! ## A Gaussian beam: radius w(z) = w0 sqrt(1 + (z/zR)^2) from the second moment and the
%! ## wavefront radius R(z) = z (1 + (zR/z)^2) from the phase near the axis.
%! n = 256; size = 0.02; lambda = 1e-6; w0 = 1e-3;
%! zR = pi * w0 ^ 2 / lambda;
%! x = ((0:n-1) - n / 2) * size / n;
%! [X, Y] = meshgrid (x);
%! F = rw_field (exp (-(X .^ 2 + Y .^ 2) / w0 ^ 2), size, lambda);
%! for z = [0.5 1 2] * zR
%!   G = RWForvard (z, F);
%!   I = abs (G(:, 1:n)) .^ 2;
%!   w = 2 * sqrt (sum (sum (I .* X .^ 2)) / sum (I(:)));
%!   assert (abs (w / (w0 * sqrt (1 + (z / zR) ^ 2)) - 1) < 1e-3);
%!   R = z * (1 + (zR / z) ^ 2);
%!   centre = n / 2 + 1; near = centre + (-8:8);
%!   phase = unwrap (angle (G(centre, near)) - angle (G(centre, centre)));
%!   a = polyfit (x(near) .^ 2, phase, 1)(1);   # phase = k x^2 / (2 R)
%!   assert (abs (a / (2 * pi / lambda / (2 * R)) - 1) < 1e-3);
%! end

%!test
%! ## Talbot self-imaging: a grating of period d repeats itself at 2 d^2 / lambda, and
%! ## appears shifted by half a period at d^2 / lambda.
%! n = 128; size = 0.004; lambda = 5e-7; d = size / 16;   # 8 samples per period
%! t = double (mod (0:n-1, 8) < 4);
%! F = rw_field (repmat (t, n, 1), size, lambda);
%! zT = 2 * d ^ 2 / lambda;
%! G = RWForvard (zT, F);
%! assert (max (max (abs (abs (G(:, 1:n)) .^ 2 - abs (F(:, 1:n)) .^ 2))) < 1e-6);
%! H = RWForvard (zT / 2, F);
%! shifted = circshift (F(:, 1:n), [0, n / 32]);
%! assert (max (max (abs (abs (H(:, 1:n)) .^ 2 - abs (shifted) .^ 2))) < 1e-6);

%!test
%! ## Parameters: size, lambda, N and curvature pass through, fft_count is truncated.
%! F = random_field (16, 0.01, 1e-6);
%! F(4:5, end) = [2.5; 1.7];
%! G = RWForvard (0.1, F);
%! assert (G(:, end), [0.01; 1e-6; 16; 2.5; 1; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0]);
%! G = RWFieldFFT (1, F);
%! assert (G(:, end), [0.01; 1e-6; 16; 2.5; 2; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0]);

%!test
%! ## RWFieldFFT: a uniform spatial field has its spectrum N at the centre (row and
%! ## column floor(N/2) from 0), and fft_count 1; 0.7 counts as 0.
%! for n = [16 15]
%!   F = rw_field (ones (n));
%!   F(5, end) = 0.7;
%!   G = RWFieldFFT (1, F);
%!   expected = zeros (n);
%!   expected(floor (n / 2) + 1, floor (n / 2) + 1) = n;
%!   assert (max (max (abs (G(:, 1:n) - expected))) < 1e-12);
%!   assert (real (G(5, end)), 1);
%! end

%!test
%! ## RWFieldFFT against the literal transform (signs, sign +1, scaled by N) for even N,
%! ## and forward-inverse round trips in both orders for even and odd N, power kept.
%! F = random_field (8, 0.01, 1e-6);
%! G = RWFieldFFT (1, F);
%! assert (max (max (abs (G(:, 1:8) - literal_dft (toggled_signs (8) .* F(:, 1:8), 1) / 8))) < 1e-12);
%! for n = [16 9]
%!   F = random_field (n, 0.01, 1e-6);
%!   kept = F + 0;
%!   for dir = [1 -1]
%!     once = RWFieldFFT (dir, F);
%!     assert (real (once(5, end)), dir);
%!     assert (abs (power_of (once) / power_of (F) - 1) < 1e-12);
%!     back = RWFieldFFT (-dir, once);
%!     assert (max (max (abs (back(:, 1:n) - F(:, 1:n)))) < 1e-12 * max (abs (F(:))));
%!     assert (real (back(5, end)), 0);
%!   end
%!   assert (isequal (F, kept));
%! end

%!test
%! ## Refused input: a Dir other than 1 or -1, and what is not a field.
%! F = RWBegin (0.01, 1e-6, 8);
%! for dir = [2 0 1.5 -1.0000001 NaN Inf -2]
%!   rw_assert_error (@() RWFieldFFT (dir, F), 'Dir must be 1 (forward transform) or -1 (inverse transform).');
%! end
%! for cmd = {@RWForvard, @RWFieldFFT}
%!   rw_assert_error (@() cmd{1} (1, zeros (8)), 'Input field is not a Raywright field.');
%!   rw_assert_error (@() cmd{1} (1, F(:, 1:8)), 'Input field is not a Raywright field.');
%! end

%!test
%! ## The host's FFTW thread setting neither changes the results nor is changed by them.
%! F = RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 96));
%! saved = fftw ('threads');
%! fftw ('threads', 1);
%! single_threaded = RWForvard (0.3, F);
%! fftw ('threads', 4);
%! x = fft2 (rand (64));
%! assert (RWForvard (0.3, F), single_threaded);
%! assert (RWFresnel (0.3, F), RWFresnel (0.3, F));
%! assert (fftw ('threads'), 4);
%! fftw ('threads', saved);

%!function U = rayleigh_sommerfeld_row (F, z, cols)
%!  ## The first Rayleigh-Sommerfeld integral, summed directly over the samples, at the
%!  ## centre row and the given columns (from 1): exact at any angle.
%!  n = rows (F); dx = real (F(1, end)) / n; k = 2 * pi / real (F(2, end));
%!  [x, y] = meshgrid (((1:n) - 1 - n/2) * dx);
%!  U0 = F(:, 1:n);
%!  U = zeros (1, numel (cols));
%!  for j = 1:numel (cols)
%!    r = sqrt ((x(1, cols(j)) - x).^2 + y.^2 + z^2);
%!    U(j) = sum (sum (U0 .* z .* (1 - 1i * k * r) .* exp (1i * k * r) ./ (2 * pi * r.^3))) * dx^2;
%!  end
%!endfunction

%!test
%! ## RWAngularSpectrum against the Rayleigh-Sommerfeld integral: a Gaussian of waist
%! ## 0.8 wavelengths on lambda/4 samples, 12 wavelengths on, where RWForvard is 12% off;
%! ## the central half of the row, clear of the light the periodic grid brings back.
%! lambda = 1e-6; n = 256;
%! F = RWGaussAperture (0.8 * lambda / sqrt (2), 0, 0, 1, RWBegin (n * lambda / 4, lambda, n));
%! kept = F + 0;
%! z = 12 * lambda; cols = n/4 + 1 : 3*n/4;
%! U = rayleigh_sommerfeld_row (F, z, cols);
%! G = RWAngularSpectrum (z, F);
%! P = RWForvard (z, F);
%! assert (max (abs (G(n/2 + 1, cols) - U)) / max (abs (U)) < 1e-3);
%! assert (max (abs (P(n/2 + 1, cols) - U)) / max (abs (U)) > 0.1);
%! assert (isequal (F, kept));
%! assert (G(:, end), F(:, end));

%!test
%! ## A paraxial beam: the exact transfer function and the Fresnel one agree; backwards
%! ## undoes forwards; the same bits as a step of RWSystem.
%! F = RWGaussHermite (0, 0, 1, 2e-4, RWBegin (0.004, 1e-6, 128));
%! G = RWAngularSpectrum (0.05, F);
%! assert (max (max (abs (G(:, 1:128) - RWForvard (0.05, F)(:, 1:128)))) < 1e-4);
%! back = RWAngularSpectrum (-0.05, G);
%! assert (max (max (abs (back(:, 1:128) - F(:, 1:128)))) < 1e-12);
%! assert (isequal (RWSystem ({{'RWAngularSpectrum', 0.05}}, F), G));
