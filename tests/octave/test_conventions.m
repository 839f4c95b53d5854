% The conventions README.md compares with other tools, each checked on the commands.

%!test
%! ## Propagation as exp(+ikz): RWForvard's constant phase is 6.283185308*|z|/lambda for
%! ## either sign of z; RWForward applies none; RWForward and RWFresnel take the spacing
%! ## as size/(N - 1): they follow RWForvard on the grid stretched by N/(N - 1).
%! lambda = 6.328e-7; L = 0.01; n = 128;
%! U = RWBegin (L, lambda, 16);
%! for z = [0.3, -0.3]
%!   assert (RWForvard (z, U)(:, 1:16), exp (1i * 6.283185308 * abs (z) / lambda) * ones (16), 1e-9);
%! end
%! F = RWGaussAperture (0.001, 0, 0, 1, RWBegin (L, lambda, n));
%! stretched = F; stretched(1, end) = L * n / (n - 1);
%! z = 3;
%! kz = exp (1i * 6.283185308 * z / lambda);
%! assert (abs (angle (kz)) > 0.5);                 # the constant phase is visible
%! spectral = RWForvard (z, stretched)(:, 1:n);
%! relative = @(a) norm (a(:) - spectral(:)) / norm (spectral(:));
%! direct = RWForward (z, L, n, F)(:, 1:n);
%! assert (relative (kz * direct) < 1e-3);          # no exp(ikz) of its own
%! assert (relative (direct) > 0.5);
%! assert (relative (kz * direct) * 5 < norm (kz * direct(:) - RWForvard (z, F)(:, 1:n)(:)) / norm (spectral(:)));
%! assert (relative (RWFresnel (z, F)(:, 1:n)) < 0.1);   # with exp(ikz)

%!test
%! ## RWTilt with positive angles steers the beam towards -x and -y.
%! G = RWGaussAperture (0.0005, 0, 0, 1, RWBegin (0.01, 1e-6, 256));
%! x = ((0:255) - 128) * 0.01 / 256;
%! I = RWIntensity (0, RWForvard (1, RWTilt (1e-3, 2e-3, G)));
%! assert ([sum(sum (I .* x)), sum(sum (I .* x'))] / sum (I(:)), [-1e-3, -2e-3], 1e-6);

%!test
%! ## RWForvard is periodic: light leaving one side of the grid enters at the other, with
%! ## its power; RWFresnel's convolution loses it.
%! G = RWGaussAperture (0.0005, 0.003, 0, 1, RWBegin (0.01, 1e-6, 256));
%! G = RWTilt (-4e-3, 0, G);                       # towards +x: 4 mm in 1 m
%! x = ((0:255) - 128) * 0.01 / 256;
%! I = RWIntensity (0, RWForvard (1, G));
%! assert (sum (I(:)), sum (RWIntensity (0, G)(:)), 1e-9 * sum (I(:)));
%! assert (sum (sum (I .* x)) / sum (I(:)), 0.003 + 0.004 - 0.01, 1e-4);
%! J = RWIntensity (0, RWFresnel (1, G));
%! assert (sum (J(:)) < 0.01 * sum (I(:)));

%!test
%! ## RWFieldFFT(1, F) is N times Octave's ifft2 (the positive exponent) with its origin at
%! ## sample 0, shifted: a (-1)^(r+c) checkerboard against the centred transform.
%! n = 32;
%! rand ('seed', 3);
%! A = rand (n) + 1i * rand (n);
%! S = RWFieldFFT (1, rw_field (A))(:, 1:n);
%! assert (S, n * fftshift (ifft2 (A)), 1e-13);
%! [c, r] = meshgrid (0:n-1);
%! assert (S, (-1) .^ (r + c) .* (n * fftshift (ifft2 (ifftshift (A)))), 1e-13);

%!test
%! ## The multilayers' indices are n - i*kappa: their r is the complex conjugate of r in
%! ## the n + i*kappa convention of fields that propagate as exp(+ikz) (an Airy sum with
%! ## propagation phase exp(+i*delta), as tmm writes it), and p reflection changes sign.
%! lambda = 5e-7; k = 6.2831852 / lambda;        # the multilayers' k
%! n0 = 1; n1 = 2.0 + 0.3i; ns = 1.52 + 0.01i; d = 5e-8; th = 0.4;
%! c = @(m) sqrt (m ^ 2 - (n0 * sin (th)) ^ 2);   # m cos(theta_m)
%! rs = @(a, b) (c (a) - c (b)) / (c (a) + c (b));
%! rp = @(a, b) (b ^ 2 * c (a) - a ^ 2 * c (b)) / (b ^ 2 * c (a) + a ^ 2 * c (b));
%! airy = @(r01, r12) (r01 + r12 * exp (2i * k * d * c (n1))) / (1 + r01 * r12 * exp (2i * k * d * c (n1)));
%! F = RWBegin (0.01, lambda, 8);
%! s = RWReflectMultilayer (0, n0, conj (ns), conj (n1), d, th, F)(1, 1);
%! p = RWReflectMultilayer (1, n0, conj (ns), conj (n1), d, th, F)(1, 1);
%! assert (s, conj (airy (rs (n0, n1), rs (n1, ns))), 1e-12);
%! assert (p, -conj (airy (rp (n0, n1), rp (n1, ns))), 1e-12);
%! ## and a negative imaginary part absorbs: R + T < 1.
%! t = RWTransmitMultilayer (0, n0, conj (ns), conj (n1), d, th, F)(1, 1);
%! assert (abs (s) ^ 2 + abs (t) ^ 2 < 0.9);
