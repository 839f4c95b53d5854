% Field creation, the field check and the intensity and phase read-out.

%!test
%! F = RWBegin (0.01, 1e-6, 8);
%! assert (size (F), [8 9]);
%! assert (F(:, 1:8), ones (8));
%! assert (F(:, 9), [0.01; 1e-6; 8; 0; 0; 0; 0; 0]);
%! assert (imag (F), zeros (8, 9));

%!test
%! ## Grid dimension: truncation toward zero, then the size and parity rules.
%! cases = {7, 'Grid dimension must be larger than 8x8 points.'; ...
%!          -4, 'Grid dimension must be larger than 8x8 points.'; ...
%!          NaN, 'Grid dimension must be larger than 8x8 points.'; ...
%!          -Inf, 'Grid dimension must be larger than 8x8 points.'; ...
%!          9, 'Grid dimension must be an even number.'; ...
%!          9.5, 'Grid dimension must be an even number.'};
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWBegin (0.01, 1e-6, cases{k, 1}), cases{k, 2});
%! end
%! for n = [8 10 10.9]
%!   F = RWBegin (1, 2, n);
%!   assert (size (F), [fix(n) fix(n) + 1]);
%!   assert (F(3, end), fix (n));
%! end
%! F = RWBegin (0, -1, 8);   # size and lambda are stored as given
%! assert (F(1:2, end), [0; -1]);

%!test
%! ## Grids that cannot fit in memory fail cleanly.
%! for n = [1e9 2^40 Inf 1e300]
%!   assert (! isempty (rw_error_message (@() RWBegin (0.01, 1e-6, n))), sprintf ('N = %g', n));
%! end

%!test
%! ## The field check: shape, slot 2 and class. A real matrix of field shape is a field
%! ## with zero imaginary part (the host drops an all-zero imaginary part).
%! F = RWBegin (0.01, 1e-6, 8);
%! refused = {F(:, 1:8), [F, zeros(8, 1)], complex(F(:, 1:8)), zeros(4, 5), [], ...
%!            single(F), sparse(F), int32(F), F > 0, {F}, struct('F', F), 'abcdefghi', ...
%!            zeros(8, 9)};   # slot 2 is 0, not 8
%! G = F; G(3, 9) = 7.9;
%! refused{end + 1} = G;
%! G = F; G(3, 9) = NaN;
%! refused{end + 1} = G;
%! for k = 1:numel (refused)
%!   rw_assert_error (@() RWPhase (refused{k}), 'Input field is not a Raywright field.');
%!   rw_assert_error (@() RWIntensity (0, refused{k}), 'Input field is not a Raywright field.');
%! end
%! G = F; G(3, 9) = 8.9;
%! assert (RWIntensity (0, G), ones (8));
%! assert (RWIntensity (0, complex (F)), ones (8));

%!test
%! ## A typical script and a field edited by hand stay fields.
%! F = RWBegin (0.01, 1e-6, 8);
%! assert (isreal (F));
%! I = RWIntensity (1, F);
%! F(1, 1) = 2;
%! assert (isreal (F));
%! assert (RWIntensity (0, F)(1, 1), 4);
%! F(2, 5) = 3i;
%! assert (RWPhase (F)(2, 5), 1.570796327);

%!test
%! ## Intensity flags: truncated, checked after the field.
%! F = RWBegin (1, 1e-6, 8);
%! assert (RWIntensity (0, F), ones (8));
%! assert (RWIntensity (2, F), 255 * ones (8));
%! assert (RWIntensity (2.9, F), 255 * ones (8));
%! assert (RWIntensity (-0.9, F), ones (8));
%! for flag = [3 -1 Inf NaN]
%!   if (isnan (flag))
%!     assert (RWIntensity (flag, F), ones (8));   # NaN truncates to 0
%!   else
%!     rw_assert_error (@() RWIntensity (flag, F), ' flag must be 0, 1, or 2');
%!   end
%! end
%! rw_assert_error (@() RWIntensity (3, ones (8)), 'Input field is not a Raywright field.');
%! rw_assert_error (@() RWIntensity ([0 1], ones (8)), 'Input must be real scalar.');

%!test
%! ## Normalisation: maximum exactly 1, none above; zero power refused.
%! s = reshape (linspace (0, 3, 64), 8, 8) .* exp (1i * reshape (1:64, 8, 8));
%! F = rw_field (s);
%! I = RWIntensity (1, F);
%! assert (max (I(:)), 1);
%! assert (I, abs (s) .^ 2 / max (abs (s(:)) .^ 2), 1e-15);
%! Z = rw_field (zeros (8));
%! assert (RWIntensity (0, Z), zeros (8));
%! rw_assert_error (@() RWIntensity (1, Z), 'Cannot normalize: Zero beam power.');
%! rw_assert_error (@() RWIntensity (2, Z), 'Cannot normalize: Zero beam power.');

%!test
%! ## Phase values on and off the axes; no transposition.
%! s = ones (8);
%! s(1, 1) = 0; s(1, 2) = -1i; s(1, 3) = -1; s(1, 4) = 1 - 1i; s(1, 5) = 1i;
%! s(3, 6) = -2 + 2i;
%! P = RWPhase (rw_field (s));
%! assert (P(1, 1:5), [1.570796327, 4.712388981, pi, -pi/4, 1.570796327]);
%! assert (P(3, 6), 3 * pi / 4, eps);
%! P(1, 1:5) = 0; P(3, 6) = 0;
%! assert (P, zeros (8));

%!test
%! ## The parameter column of a hand-made field: extra entries and imaginary parts are
%! ## ignored; read-outs have N x N shape.
%! F = rw_field (ones (8));
%! F(6:8, 9) = [5 6 7];
%! F(:, 9) = F(:, 9) + 1i;
%! assert (RWIntensity (0, F), ones (8));
%! assert (size (RWPhase (F)), [8 8]);

%!test
%! ## Inputs are never modified (compared with copies that own their data).
%! F = rw_field (reshape (1:64, 8, 8) * (1 + 2i));
%! flag = 1;
%! keep = F + 0; keep_flag = flag + 0;
%! I = RWIntensity (flag, F); P = RWPhase (F);
%! assert (F, keep); assert (flag, keep_flag);
