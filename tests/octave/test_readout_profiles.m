% Substitution and multiplication of phase and intensity profiles.

%!function F = random_field (n, seed)
%!  rand ('state', seed);
%!  F = rw_field ((rand (n) + 0.1) .* exp (2i * pi * (rand (n) - 0.5)), 0.02, 5e-7);
%!  F(4:5, end) = [0.5; 3.7];
%!endfunction

%!function s = samples (F)
%!  s = F(:, 1:rows (F));
%!endfunction

%!test
%! ## Substituting a field's own intensity or phase returns it; multiplying by ones
%! ## (phase 0, intensity factor 1) is the identity.
%! n = 32;
%! F = random_field (n, 1);
%! tol = 1e-14 * max (abs (F(:)));
%! assert (samples (RWSubIntensity (RWIntensity (0, F), F)), samples (F), tol);
%! assert (samples (RWSubPhase (RWPhase (F), F)), samples (F), tol);
%! assert (RWMultIntensity (ones (n), F), [samples(F), [0.02; 5e-7; n; 0.5; 3; zeros(n - 5, 1)]]);
%! assert (samples (RWMultPhase (zeros (n), F)), samples (F));

%!test
%! ## Each effect against its formula, on random profiles.
%! n = 16;
%! F = random_field (n, 2);
%! s = samples (F);
%! rand ('state', 3);
%! P = 20 * (rand (n) - 0.5);
%! I = 3 * rand (n);
%! tol = 1e-13;
%! assert (samples (RWSubPhase (P, F)), abs (s) .* exp (1i * P), tol);
%! assert (samples (RWMultPhase (P, F)), s .* exp (1i * P), tol);
%! assert (samples (RWSubIntensity (I, F)), sqrt (I) .* exp (1i * angle (s)), tol);
%! assert (samples (RWMultIntensity (I, F)), sqrt (I) .* s, tol);

%!test
%! ## Special values: pi negates, 4 doubles, phase 0 makes samples abs(F).
%! n = 8;
%! F = random_field (n, 4);
%! s = samples (F);
%! assert (samples (RWMultPhase (pi * ones (n), F)), -s, 1e-15);
%! assert (samples (RWMultIntensity (4 * ones (n), F)), 2 * s);
%! G = RWSubPhase (zeros (n), F);
%! assert (samples (G), sqrt (real (s).^2 + imag (s).^2));
%! assert (isreal (G));

%!test
%! ## A zero sample has phase 1.570796327, a sample 0 - 1i has 4.712388981.
%! s = zeros (8); s(2, 3) = -1i;
%! G = samples (RWSubIntensity (9 * ones (8), rw_field (s)));
%! assert (real (G(1, 1)), 3 * cos (1.570796327));
%! assert (real (G(1, 1)), -6.15e-10, 1e-12);
%! assert (imag (G(1, 1)), 3, eps);
%! assert (G(2, 3), -3i, 1e-8);
%! G = samples (RWSubIntensity (-ones (8), rw_field (s)));
%! assert (all (isnan (G(:))));

%!test
%! ## Profile element (r, c) acts on sample (r, c): no transposition.
%! P = zeros (8); P(1, 4) = 1;
%! G = samples (RWMultIntensity (P, rw_field (ones (8))));
%! assert (G, P);
%! P = zeros (8); P(2, 7) = pi / 2;
%! G = samples (RWMultPhase (P, rw_field (ones (8))));
%! E = ones (8); E(2, 7) = 1i;
%! assert (G, E, eps);

%!test
%! ## Profiles of any numeric or logical class, full or sparse, act as their doubles;
%! ## an imaginary part is ignored.
%! n = 16;
%! F = random_field (n, 5);
%! picture = uint8 (reshape (mod (37 * (0:n^2-1), 256), n, n));   # as imread gives it
%! mask = logical (eye (n));
%! sets = {picture, single(double (picture) / 7), mask, int16((-3:12)' * ones (1, n)), ...
%!         uint16(picture), int32(picture), sparse(double (mask) * 2), sparse(mask), ...
%!         double(picture) + 5i, single(double (picture) - 1i)};
%! for cmd = {@RWSubPhase, @RWMultPhase, @RWSubIntensity, @RWMultIntensity}
%!   for k = 1:numel (sets)
%!     want = cmd{1} (real (double (full (sets{k}))), F);
%!     assert (isequaln (cmd{1} (sets{k}, F), want), sprintf ('%s, set %d', func2str (cmd{1}), k));
%!   end
%! end

%!test
%! ## Profiles of another shape, and things that are no arrays of numbers.
%! n = 8;
%! F = rw_field (ones (n));
%! shapes = {ones(n, n + 1), ones(n - 2), ones(1, n * n), ones(n * n, 1), ones(n, n, 2), ...
%!           ones(n + 1, n), [], 1, F, sparse(n + 1, n + 1), uint8(ones (n, n - 1))};
%! kinds = {repmat({1}, n, n), repmat('a', n, n), repmat(struct ('a', 1), n, n)};
%! cmds = {@RWSubPhase, 'phase'; @RWMultPhase, 'phase'; ...
%!         @RWSubIntensity, 'intensity'; @RWMultIntensity, 'intensity'};
%! for c = 1:rows (cmds)
%!   shape_msg = ['Input ', cmds{c, 2}, ' array must be square and must have equal ', ...
%!                'dimensions as the input field.'];
%!   for k = 1:numel (shapes)
%!     rw_assert_error (@() cmds{c, 1} (shapes{k}, F), shape_msg);
%!   end
%!   for k = 1:numel (kinds)
%!     rw_assert_error (@() cmds{c, 1} (kinds{k}, F), ['Input ', cmds{c, 2}, ' array must be a numeric array.']);
%!   end
%!   ## The field is checked before the profile.
%!   rw_assert_error (@() cmds{c, 1} (ones (3), ones (n)), 'Input field is not a Raywright field.');
%!   rw_assert_error (@() cmds{c, 1} ({}, F(:, 1:n)), 'Input field is not a Raywright field.');
%! end

%!test
%! ## A huge sparse profile of the wrong shape is refused without being converted.
%! F = rw_field (ones (8));
%! rw_assert_error (@() RWMultIntensity (sparse (1e6, 1e6), F), ...
%!                  'Input intensity array must be square and must have equal dimensions as the input field.');

%!test
%! ## Inputs are never modified, whether the profile is used in place or converted.
%! F = random_field (8, 6);
%! P = reshape (1:64, 8, 8); U = uint8 (P);
%! keepF = F + 0; keepP = P + 0; keepU = U + 0;
%! A = RWSubPhase (P, F); B = RWMultPhase (U, F); C = RWSubIntensity (P, F); D = RWMultIntensity (U, F);
%! assert (F, keepF); assert (P, keepP); assert (U, keepU);
