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
%! ## that noise small out to r = r0/2 (sets of 400 screens scatter by 1-3% there,
%! ## by 10% at 3 r0/4).
%! n = 512; dx = 1e-3; r0 = 16 * dx; screens = 400;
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

%!test
%! ## A plane wave over 2 km in weak turbulence: the scintillation index near the axis
%! ## is the Rytov variance sigma_R^2 = 1.23 Cn2 k^(7/6) L^(11/6), and the coherence
%! ## radius rho0 (where the mutual coherence function falls to 1/e) is r0 / 2.1.
%! ## 10 screens, 8 paths each, on 512 samples of 5 mm (9 per Fresnel scale).
%! n = 512; dx = 5e-3; lambda = 1e-6; L = 2000; k = 2 * pi / lambda;
%! F = RWBegin (n * dx, lambda, n);
%! inner = n/2 + 1 + (-64:64);     # within a quarter of the grid
%! lags = 0:30;
%! for target = [0.05 0.3]
%!   cn2 = target / (1.23 * k ^ (7/6) * L ^ (11/6));
%!   s = zeros (1, 8); mcf = zeros (size (lags));
%!   for path = 1:8
%!     [steps, P] = RWTurbulencePath (L, cn2, 10, 100 * path, Inf, 0, F);
%!     U = RWSystem (steps, F)(:, 1:n);
%!     I = abs (U(inner, inner)) .^ 2;
%!     s(path) = mean (I(:) .^ 2) / mean (I(:)) ^ 2 - 1;
%!     a = U(inner, inner);
%!     for j = 1:numel (lags)
%!       b = U(inner, inner + lags(j)); c = U(inner + lags(j), inner);
%!       mcf(j) += real (mean (a(:) .* conj (b(:))) + mean (a(:) .* conj (c(:)))) / (2 * mean (I(:))) / 8;
%!     end
%!   end
%!   assert (P.rytov, target, 0.003 * target);     # 2.25 * 6/11 = 1.227 for the rounded 1.23
%!   assert (mean (s) / P.rytov, 1, 0.15);
%!   rho0 = interp1 (mcf, lags, exp (-1)) * dx;
%!   assert (2.1 * rho0 / P.r0, 1, 0.10);
%!   printf ("      sigma_R^2 %.2f: scintillation / sigma_R^2 %.3f +- %.3f, 2.1 rho0 / r0 %.3f\n", ...
%!           target, mean (s) / P.rytov, std (s) / sqrt (8) / P.rytov, 2.1 * rho0 / P.r0);
%! end

%!test
%! ## A spherical wave in weak turbulence: a Gaussian beam from a waist of 2.1 mm that fills
%! ## the grid at the receiver (W = 0.3 m after 2 km; Lambda = 2L/(kW^2) = 0.007), whose
%! ## scintillation index on the axis is beta_0^2 = 0.496 Cn2 k^(7/6) L^(11/6) = 0.4
%! ## sigma_R^2 for a point source; for this beam weak-turbulence theory (Andrews and
%! ## Phillips) gives 0.94 of it. Within 6 cm of the axis (0.3% more off the axis), 32
%! ## paths, N = 1024 of 1.2 mm. The large scales of the screens move and focus the whole
%! ## beam from path to path: sets of 24 paths scatter by 10% (0.96 to 1.20).
%! n = 1024; dx = 1.2e-3; lambda = 1e-6; L = 2000; k = 2 * pi / lambda;
%! w0 = lambda * L / (pi * 0.3);
%! F = RWGaussAperture (w0 / sqrt (2), 0, 0, 1, RWBegin (n * dx, lambda, n));
%! x = ((0:n-1) - n / 2) * dx;
%! disc = x .^ 2 + x' .^ 2 <= 0.06 ^ 2;
%! cn2 = 0.1 / (1.23 * k ^ (7/6) * L ^ (11/6));
%! moments = zeros (32, 2);
%! for path = 1:32
%!   [steps, P] = RWTurbulencePath (L, cn2, 10, 100 * path, Inf, 0, F);
%!   I = RWIntensity (0, RWSystem (steps, F))(disc);
%!   moments(path, :) = [mean(I .^ 2), mean(I)];
%! end
%! index = mean (moments(:, 1)) / mean (moments(:, 2)) ^ 2 - 1;
%! assert (P.rytov_spherical / P.rytov, 0.496 / 1.23, 0.002);
%! assert (index / P.rytov_spherical, 1, 0.15);
%! printf ("      spherical wave, sigma_R^2 0.1: scintillation / beta_0^2 %.3f\n", index / P.rytov_spherical);

%!test
%! ## The steps: half a slab, the screens at the slabs' centres with their seeds, the
%! ## absorbing edge after every propagation (none with 'periodic'); P's figures.
%! F = RWBegin (0.4, 1e-6, 64);
%! [steps, P] = RWTurbulencePath (900, 1e-14, 3, 5, 20, 0.001, F);
%! edge = {'RWSuperGaussAperture', 0.45 * 0.4, 8, 0, 0, 1};
%! r0 = (0.423 * (2 * pi / 1e-6) ^ 2 * 1e-14 * 300) ^ (-3/5);
%! expected = {{'RWForvard', 150}, edge, {'RWTurbulence', r0, 20, 0.001, 5}, {'RWForvard', 300}, edge, ...
%!             {'RWTurbulence', r0, 20, 0.001, 6}, {'RWForvard', 300}, edge, ...
%!             {'RWTurbulence', r0, 20, 0.001, 7}, {'RWForvard', 150}, edge};
%! assert (numel (steps), numel (expected));
%! for j = 1:numel (steps)
%!   assert (steps{j}{1}, expected{j}{1});
%!   assert ([steps{j}{2:end}], [expected{j}{2:end}], 1e-12 * max (abs ([expected{j}{2:end}])));
%! end
%! assert ([P.z; P.seeds; P.r0_screens], [150 450 750; 5 6 7; r0 r0 r0], 1e-12);
%! assert (P.distances, [150 300 300 150]);
%! assert (P.r0, (0.423 * (2 * pi / 1e-6) ^ 2 * 1e-14 * 900) ^ (-3/5), 1e-12);
%! periodic = RWTurbulencePath (900, 1e-14, 3, 5, 20, 0.001, F, 'periodic');
%! assert (numel (periodic), 7);
%! assert (isequal (RWSystem (periodic, F), RWSystem (steps([1 3 4 6 7 9 10]), F)));
%! ## Refusals.
%! cases = {
%!   @() RWTurbulencePath (0, 1e-14, 3, 5, Inf, 0, F), 'L must be a positive, finite path length.'
%!   @() RWTurbulencePath (900, [1 2 3], 3, 5, Inf, 0, F), 'Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns.'
%!   @() RWTurbulencePath (900, 1e-14i, 3, 5, Inf, 0, F), 'Cn2 must be a constant >= 0 or a profile [z, Cn2] of two columns.'
%!   @() RWTurbulencePath (900, [0 1; 0 1], 3, 5, Inf, 0, F), 'The z of a Cn2 profile must be finite and increasing.'
%!   @() RWTurbulencePath (900, 1e-14, 0, 5, Inf, 0, F), 'The number of screens must be a whole number from 1 to 10000.'
%!   @() RWTurbulencePath (900, 1e-14, 3, 2^53, Inf, 0, F), 'The seeds seed .. seed + screens - 1 must not pass 2^53.'
%!   @() RWTurbulencePath (900, 1e-14, 3, 0.5, Inf, 0, F), 'seed must be a whole number from 0 to 2^53.'
%!   @() RWTurbulencePath (900, 1e-14, 3, 5, 1, 2, F), 'l0 must be smaller than L0.'
%!   @() RWTurbulencePath (900, 1e-14, 3, 5, Inf, 0, F, 'edge'), 'The option must be ''periodic''.'
%!   @() RWTurbulencePath (900, 1e-14, 3, 5, Inf, 0, RWFieldFFT (1, F)), ...
%!       'Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT first.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
