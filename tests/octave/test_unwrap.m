% Phase unwrapping: smooth phases of many turns come back from their wrapped maps.

%!function [dr, dc] = offsets (m)
%!  [dc, dr] = meshgrid ((0:m-1) - floor (m / 2));
%!endfunction

%!function assert_unwrapped (got, truth, tol)
%!  ## Equal to the true phase up to the whole turns the centre element carried.
%!  m = rows (truth);
%!  c = floor (m / 2) + 1;
%!  offset = got(c, c) - truth(c, c);
%!  assert (abs (offset / (2 * pi) - round (offset / (2 * pi))) < 1e-6);
%!  assert (got - truth, offset * ones (m), tol);
%!endfunction

%!test
%! ## A tilted plane and a defocus bowl, wrapped by RWPhase and by angle(). The scan's
%! ## 2 pi (6.283185308) differs from the true one by 7e-10 per turn.
%! n = 128;
%! [dr, dc] = offsets (n);
%! tilt = 0.6 * dc - 0.4 * dr + 0.3;            # 20 turns corner to corner
%! bowl = 0.008 * (dr.^2 + dc.^2);              # 10 turns at the corners
%! for truth = {tilt, bowl, tilt + bowl}
%!   F = rw_field (exp (1i * truth{1}));
%!   assert_unwrapped (RWPhaseUnwrap (1, RWPhase (F)), truth{1}, 1e-6);
%!   assert_unwrapped (RWPhaseUnwrap (1, angle (exp (1i * truth{1}))), truth{1}, 1e-6);
%! end

%!test
%! ## K scales the result; a map within 1 of its centre comes back as it is.
%! rand ('state', 1);
%! P = rand (16) - 0.5;
%! assert (RWPhaseUnwrap (1, P), P);
%! assert (RWPhaseUnwrap (2, P), 2 * P);
%! assert (RWPhaseUnwrap (0, P), zeros (16));
%! ## A turn added to one element (not the centre) changes nothing.
%! Q = P; Q(3, 14) += 6.283185308;
%! assert (RWPhaseUnwrap (1, Q), P, 1e-12);

%!test
%! ## NaN and Inf elements pass through and the scan ends; finite ones nearby still unwrap.
%! n = 64;
%! [dr, dc] = offsets (n);
%! bowl = 0.01 * (dr.^2 + dc.^2);
%! W = angle (exp (1i * bowl));
%! W(dr.^2 + dc.^2 > 28^2) = NaN;
%! W(20, 40) = Inf;
%! W(45, 30) = -Inf;
%! U = RWPhaseUnwrap (1, W);
%! assert (isnan (U), isnan (W));
%! assert (U(20, 40), Inf);
%! assert (U(45, 30), -Inf);
%! ok = isfinite (W);
%! assert (U(ok), bowl(ok), 1e-6);
%! ## Maps of nothing but NaN, Inf or huge values end too.
%! assert (isnan (RWPhaseUnwrap (1, NaN (32))));
%! assert (RWPhaseUnwrap (1, -Inf (32)), -Inf (32));
%! H = RWPhaseUnwrap (1, 1e300 * (rand (32) - 0.5));
%! assert (all (isfinite (H(:))));

%!test
%! ## Other classes and sparse maps are read as doubles: an 8-bit picture just works.
%! rand ('state', 2);
%! P = round (6 * rand (12)) - 3;
%! expected = RWPhaseUnwrap (1, P);
%! for as = {@single, @int8, @int16, @int32, @int64, @sparse}
%!   assert (RWPhaseUnwrap (1, as{1} (P)), expected);
%! end
%! L = rand (12) > 0.5;
%! assert (RWPhaseUnwrap (1, L), double (L));
%! B = uint8 (255 * rand (10));
%! assert (RWPhaseUnwrap (1, B), RWPhaseUnwrap (1, double (B)));

%!test
%! ## Odd sizes complete their outer ring; 3 x 3 is the smallest map.
%! for m = [3, 5, 7, 9, 31]
%!   [dr, dc] = offsets (m);
%!   truth = 1.1 * dc + 0.6 * dr + 0.05 * dr.^2;
%!   assert_unwrapped (RWPhaseUnwrap (1, angle (exp (1i * truth))), truth, 1e-8);
%! end

%!test
%! ## Every message.
%! cases = {
%!   @() RWPhaseUnwrap (1, [1i, 2; 3, 4]),     'Input phase array must have real elements.'
%!   @() RWPhaseUnwrap (1, single (1i * ones (4))), 'Input phase array must have real elements.'
%!   @() RWPhaseUnwrap (1, sparse (1i * eye (4))), 'Input phase array must have real elements.'
%!   @() RWPhaseUnwrap (1, zeros (8, 10)),     'Input phase array must be square.'
%!   @() RWPhaseUnwrap (1, zeros (4, 4, 4)),   'Input phase array must be square.'
%!   @() RWPhaseUnwrap (1, 'abcd'),            'Input phase array must be a numeric array.'
%!   @() RWPhaseUnwrap (1, {1}),               'Input phase array must be a numeric array.'
%!   @() RWPhaseUnwrap (1, struct ('a', 1)),   'Input phase array must be a numeric array.'
%!   @() RWPhaseUnwrap (1, zeros (2)),         'Input phase array must be at least 3 x 3.'
%!   @() RWPhaseUnwrap (1, 5),                 'Input phase array must be at least 3 x 3.'
%!   @() RWPhaseUnwrap (1, []),                'Input phase array must be at least 3 x 3.'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
