% Thin-film stacks (RWReflectMultilayer, RWTransmitMultilayer) against closed forms.

%!function c = coefficient (name, P, N0, Ns, N, d, Th)
%!  F = RWBegin (0.01, 5e-7, 8);
%!  G = feval (name, P, N0, Ns, N, d, Th, F);
%!  c = G(1, 1);
%!endfunction

%!function [R, T] = powers (P, N0, Ns, N, d, Th)
%!  R = abs (coefficient ('RWReflectMultilayer', P, N0, Ns, N, d, Th)) ^ 2;
%!  T = abs (coefficient ('RWTransmitMultilayer', P, N0, Ns, N, d, Th)) ^ 2;
%!endfunction

%!test
%! ## Every message of the gateways, in their order: each row also breaks everything after it.
%! F = RWBegin (0.01, 5e-7, 8);
%! e = zeros (0, 1);
%! cases = {{[0 1], 1, 1.5, e, e, 0, F}, 'Polarisation state must be a real scalar.';
%!          {1i, 1, 1.5, e, e, 0, F}, 'Polarisation state must be a real scalar.';
%!          {0, 1 + 0.01i, 1.5, e, e, 0, F}, 'Incident refractive index must be a real scalar.';
%!          {0, single(1), [1 2], e, e, 0, F}, 'Incident refractive index must be a real scalar.';
%!          {0, 1, [1.5 1], e, e, 0, F}, 'Substrate refractive index must be a (complex) scalar.';
%!          {0, 1, sparse(1.5), e, e, 0, F}, 'Substrate refractive index must be a (complex) scalar.';
%!          {0, 1, 1.5, e, e, 'a', F}, 'angle of incidence must be a real scalar.';
%!          {0, 1, 1.5, [1 2 3], [1; 2], 0, F}, 'Expects one column in refractive index vector.';
%!          {0, 1, 1.5, [1; 2], [1; 2i], 0, 1}, 'layer thickness must be a real vector';
%!          {0, 1, 1.5, [1; 2], [1 2], 0, 1}, 'Expects one column in layer thickness vector.';
%!          {0, 1, 1.5, [1; 2; 3], [1; 2], 0, 1}, 'Layer thickness and layer index vectors nust have equal lengths.';
%!          {0, 1, 1.5, [1; 2], [1; 2], 0, F(:, 1:8)}, 'Input field is not a Raywright field.';
%!          {0, 1, 1.5, {1; 2}, [1; 2], 0, F}, 'Refractive index vector must be numeric.';
%!          {2, 1, 1.5, e, e, 0, F}, 'Polarization state must be 0 or 1.';
%!          {-1, 1, 1.5, e, e, 0, F}, 'Polarization state must be 0 or 1.'};
%! for name = {'RWReflectMultilayer', 'RWTransmitMultilayer'}
%!   for k = 1:rows (cases)
%!     args = cases{k, 1};
%!     rw_assert_error (@() feval (name{1}, args{:}), cases{k, 2});
%!   end
%! end

%!test
%! ## Bare interface: the Fresnel equations for s and p, the Brewster angle, and R + T = 1.
%! n1 = 1.0; n2 = 1.52;
%! for th = [0, 0.3, 0.7, atan(n2 / n1), 1.2]
%!   ct = sqrt (1 - (n1 * sin (th) / n2) ^ 2);
%!   rs = (n1 * cos (th) - n2 * ct) / (n1 * cos (th) + n2 * ct);
%!   rp = (n2 * cos (th) - n1 * ct) / (n2 * cos (th) + n1 * ct);
%!   e = zeros (0, 1);
%!   [Rs, Ts] = powers (0, n1, n2, e, e, th);
%!   [Rp, Tp] = powers (1, n1, n2, e, e, th);
%!   assert (Rs, rs ^ 2, 1e-14);
%!   assert (Rp, rp ^ 2, 1e-14);
%!   assert ([Rs + Ts, Rp + Tp], [1 1], 1e-14);
%! end
%! assert (powers (1, n1, n2, zeros (0, 1), zeros (0, 1), atan (n2 / n1)) < 1e-30);
%! ## Total reflection from the dense side.
%! assert (abs (coefficient ('RWReflectMultilayer', 0, 1.52, 1.0, zeros (0, 1), zeros (0, 1), 1.0)), 1, 1e-14);

%!test
%! ## Quarter-wave layers at normal incidence: (N0 Ns - n^2) / (N0 Ns + n^2); zero for
%! ## n = sqrt(N0 Ns); MgF2 on glass about 0.0126. Quarter wave: k d n = pi / 2 with the
%! ## command's k = 6.2831852 / lambda.
%! lambda = 5e-7; k = 6.2831852 / lambda;
%! for c = [1.38, 1.52; sqrt(1.52), 1.52; 2.3, 1.7]'
%!   n = c(1); ns = c(2);
%!   r = coefficient ('RWReflectMultilayer', 0, 1, ns, n, pi / 2 / (k * n), 0);
%!   assert (r, (ns - n ^ 2) / (ns + n ^ 2), 1e-12);
%! end
%! R = abs (coefficient ('RWReflectMultilayer', 1, 1, 1.52, 1.38, pi / 2 / (k * 1.38), 0)) ^ 2;
%! assert (R, 0.0126, 1e-4);
%! assert (abs (coefficient ('RWReflectMultilayer', 0, 1, 1.52, sqrt (1.52), pi / 2 / (k * sqrt (1.52)), 0)) < 1e-12);

%!test
%! ## Lossless stacks conserve power for both polarisations; s and p agree at normal incidence.
%! rand ('seed', 3);
%! for trial = 1:6
%!   L = trial;
%!   N = 1.3 + rand (L, 1); d = 1e-7 * rand (L, 1); th = 1.2 * rand ();
%!   for P = 0:1
%!     [R, T] = powers (P, 1.0, 1.5, N, d, th);
%!     assert (R + T, 1, 1e-12);
%!   end
%!   assert (coefficient ('RWReflectMultilayer', 0, 1, 1.5, N, d, 0), ...
%!           coefficient ('RWReflectMultilayer', 1, 1, 1.5, N, d, 0), 1e-14);
%! end

%!test
%! ## Sign of the imaginary part: negative absorbs (R + T < 1), positive amplifies
%! ## (R + T > 1). Layers many wavelengths thick give finite numbers for both signs,
%! ## with no transmission through either (the matrices pick the wave that decays).
%! for P = 0:1
%!   [R, T] = powers (P, 1, 1.5, 2.1 - 0.1i, 1e-7, 0.6);
%!   assert (R + T < 0.95);
%!   [R, T] = powers (P, 1, 1.5, 2.1 + 0.1i, 1e-7, 0.6);
%!   assert (R + T > 1.05);
%!   for d = [1e-5, 1e-3, 1]
%!     for kappa = [-0.5, 0.5]
%!       [R, T] = powers (P, 1, 1.5, 2.1 + 1i * kappa, d, 0.6);
%!       assert (isfinite ([R, T]));
%!       assert (T < 1e-40);
%!       if (kappa < 0)
%!         assert (R > 0 && R < 1);
%!       end
%!     end
%!   end
%! end
%! ## The reflection of a thick absorbing layer is that of a bare interface with its index.
%! n = 2.1 - 0.5i;
%! assert (coefficient ('RWReflectMultilayer', 0, 1, 1.5, n, 1e-3, 0), (1 - n) / (1 + n), 1e-12);

%!test
%! ## Other numeric classes of N and d are converted; P is truncated.
%! base = coefficient ('RWReflectMultilayer', 1, 1, 1.5, [2; 1], [1e-7; 2e-7], 0.3);
%! assert (coefficient ('RWReflectMultilayer', 1, 1, 1.5, int8([2; 1]), [1e-7; 2e-7], 0.3), base);
%! assert (coefficient ('RWReflectMultilayer', 1, 1, 1.5, single([2; 1]), [1e-7; 2e-7], 0.3), base);
%! assert (coefficient ('RWReflectMultilayer', 1, 1, 1.5, sparse([2; 1]), [1e-7; 2e-7], 0.3), base);
%! assert (coefficient ('RWReflectMultilayer', 1.7, 1, 1.5, [2; 1], [1e-7; 2e-7], 0.3), base);
%! c = coefficient ('RWReflectMultilayer', 0, 1, 1.5 + 0.01i, single([2; 1 - 0.2i]), [1e-7; 2e-7], 0.3);
%! assert (c, coefficient ('RWReflectMultilayer', -0.5, 1, 1.5 + 0.01i, [2; 1 - 0.2i], [1e-7; 2e-7], 0.3), 1e-7);

%!test
%! ## Every sample is multiplied by the one coefficient; the parameters are kept, curvature too.
%! rand ('seed', 5);
%! F = rw_field (rand (8) + 1i * rand (8), 0.01, 6e-7);
%! F(4, end) = 0.5;
%! c = coefficient ('RWReflectMultilayer', 0, 1, 1.5, [1.8; 1.2], [1e-7; 3e-7], 0.2);
%! for name = {'RWReflectMultilayer', 'RWTransmitMultilayer'}
%!   G = feval (name{1}, 0, 1, 1.5, [1.8; 1.2], [1e-7; 3e-7], 0.2, F);
%!   ratio = G(:, 1:8) ./ F(:, 1:8);
%!   assert (ratio, ratio(1, 1) * ones (8), 1e-14);
%!   assert (G(:, end), F(:, end));
%! end
