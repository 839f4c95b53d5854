% RWTurbulence: a phase screen that keeps the amplitude, chosen by its seed alone; the
% long-exposure MTF of a pupil much larger than r0 against exp(-3.44 (lambda f nu/r0)^(5/3));
% the screen as a step of RWSystem; the refusals, with the input unchanged.

%!test
%! ## The amplitude and the parameter column are kept; the seed chooses the screen.
%! n = 64;
%! F = RWGaussAperture (0.004, 0, 0, 1, RWTilt (1e-5, 2e-5, RWBegin (0.01, 1e-6, n)));
%! G = RWTurbulence (5e-4, 0.02, 1e-4, 3, F);
%! assert (abs (G(:, 1:n)), abs (F(:, 1:n)), 1e-15);
%! assert (G(:, end), F(:, end));
%! assert (isequal (G, RWTurbulence (5e-4, 0.02, 1e-4, 3, F)));
%! assert (! isequal (G, RWTurbulence (5e-4, 0.02, 1e-4, 4, F)));
%! ## Real and complex inputs with the same samples give the same bits.
%! P = RWBegin (0.01, 1e-6, n);
%! assert (isreal (P));
%! assert (isequal (RWTurbulence (5e-4, Inf, 0, 9, P), RWTurbulence (5e-4, Inf, 0, 9, complex (P, 0))));

%!test
%! ## Long exposure: the OTF of the focal-plane intensity averaged over screens (the
%! ## transform of the pupil's far-field intensity, normalised at zero) is the
%! ## diffraction OTF times exp(-D(r)/2) = exp(-3.44 (r/r0)^(5/3)), r = lambda f nu the
%! ## lag in the pupil; a pupil of 128 samples (D/r0 = 8) on a grid of 512. Each
%! ## screen's tilt turns its OTF by a phase that a finite ensemble leaves partly in
%! ## place: the real part, averaged over the ring of frequencies at each |r|, keeps
%! ## that noise small out to r = r0/2 (four sets of 400 screens scatter by 1-3% there,
%! ## by 10% at 3 r0/4).
%! n = 512; dx = 1e-3; r0 = 16 * dx; screens = 100;
%! P = RWCircAperture (64 * dx, 0, 0, RWBegin (n * dx, 1e-6, n));
%! focal = @(F) RWIntensity (0, RWFieldFFT (1, F));
%! k = [0:n/2-1, -n/2:-1];
%! ring = round (sqrt (k .^ 2 + k' .^ 2));
%! lag = 2:8;      # samples, where exp(-3.44 (r/r0)^(5/3)) runs from 0.86 to 0.34
%! otf = @(I) arrayfun (@(r) mean (I(ring == r)), lag) / I(1, 1);
%! O0 = otf (real (fft2 (ifftshift (focal (P)))));
%! I = zeros (n);
%! for seed = 1:screens
%!   I = I + focal (RWTurbulence (r0, Inf, 0, seed, P)) / screens;
%! end
%! ratio = otf (real (fft2 (ifftshift (I)))) ./ O0;
%! theory = exp (-3.44 * (lag * dx / r0) .^ (5/3));
%! assert (ratio ./ theory, ones (size (lag)), 0.05);
%! printf ("      long-exposure MTF / diffraction MTF / theory at lags %d to %d: %s\n", lag(1), lag(end), ...
%!         sprintf ("%.3f ", ratio ./ theory));

%!test
%! ## A path of screens and propagations in one RWSystem call gives the bits of the
%! ## commands called one by one.
%! F = RWGaussAperture (0.003, 0, 0, 1, RWBegin (0.02, 1e-6, 128));
%! steps = {{'RWTurbulence', 2e-3, 1, 0, 11}, {'RWForvard', 50}, {@RWTurbulence, 2e-3, 1, 0, 12}, {'RWForvard', 50}};
%! G = RWForvard (50, RWTurbulence (2e-3, 1, 0, 12, RWForvard (50, RWTurbulence (2e-3, 1, 0, 11, F))));
%! assert (isequal (RWSystem (steps, F), G));
%! rw_assert_error (@() RWSystem ({{'RWForvard', 50}, {'RWTurbulence', 0, 1, 0, 1}}, F), ...
%!                  'step 2 (RWTurbulence): r0 must be a positive, finite Fried parameter.');

%!test
%! ## The refusals; the input is never changed.
%! F = RWTilt (1e-4, 0, RWBegin (0.01, 1e-6, 32));
%! keep = F + 0;
%! S = F; S(4, end) = 2;
%! Z = F; Z(1, end) = 0;
%! cases = {
%!   @() RWTurbulence (0, Inf, 0, 1, F), 'r0 must be a positive, finite Fried parameter.'
%!   @() RWTurbulence (-1e-3, Inf, 0, 1, F), 'r0 must be a positive, finite Fried parameter.'
%!   @() RWTurbulence (NaN, Inf, 0, 1, F), 'r0 must be a positive, finite Fried parameter.'
%!   @() RWTurbulence (1e-3, 0, 0, 1, F), 'L0 must be positive (Inf for no outer scale).'
%!   @() RWTurbulence (1e-3, -Inf, 0, 1, F), 'L0 must be positive (Inf for no outer scale).'
%!   @() RWTurbulence (1e-3, Inf, -1e-4, 1, F), 'l0 must be zero or positive and finite (0 for no inner scale).'
%!   @() RWTurbulence (1e-3, 1, 1, 1, F), 'l0 must be smaller than L0.'
%!   @() RWTurbulence (1e-3, 1, 2, 1, F), 'l0 must be smaller than L0.'
%!   @() RWTurbulence (1e-3, Inf, 0, 1.5, F), 'seed must be a whole number from 0 to 2^53.'
%!   @() RWTurbulence (1e-3, Inf, 0, -1, F), 'seed must be a whole number from 0 to 2^53.'
%!   @() RWTurbulence (1e-3, Inf, 0, 2^53 + 2, F), 'seed must be a whole number from 0 to 2^53.'
%!   @() RWTurbulence (1e-3, Inf, 0, NaN, F), 'seed must be a whole number from 0 to 2^53.'
%!   @() RWTurbulence (1e-3, Inf, 0, 1, S), 'No spherical coordinates allowed. Use RWConvert first'
%!   @() RWTurbulence (1e-3, Inf, 0, 1, RWFieldFFT (1, F)), ...
%!       'Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT first.'
%!   @() RWTurbulence (1e-3, Inf, 0, 1, Z), 'The field''s grid size must be positive and finite.'
%!   @() RWTurbulence ([1e-3 1], Inf, 0, 1, F), 'Input must be real scalar.'
%!   @() RWTurbulence (1e-3, Inf, 0, 1i, F), 'Input must be real scalar.'
%!   @() RWTurbulence (1e-3, Inf, 0, 1, F(:, 1:end-1)), 'Input field is not a Raywright field.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
%! assert (isequal (F, keep));
%! ## The edges of what is accepted: the largest seed, no scales, l0 just below L0.
%! assert (! isequal (RWTurbulence (1e-3, Inf, 0, 2^53, F), RWTurbulence (1e-3, Inf, 0, 0, F)));
%! G = RWTurbulence (1e-3, 1e-3, 0.999e-3, 1, F);
%! assert (all (isfinite (G(:))));
