% Real fields (what Octave holds for a field whose imaginary parts are all 0) are read as
% they are by the element, read-out and multilayer commands and RWConvert: the result of every such
% command on a real field equals, bit for bit, its result on the same field made complex,
% and the real input is left unchanged.

%!function R = real_field (n, seed)
%!  ## Real samples of both signs, an exact zero and a negative zero among them.
%!  rand ('state', seed);
%!  R = rw_field (rand (n) - 0.4, 0.01, 1e-6);
%!  R(2, 3) = 0;
%!  R(4, 1) = -0;
%!  assert (! iscomplex (R));
%!endfunction

%!function b = bits (x)
%!  b = typecast ([real(x(:)); imag(x(:))], 'uint64');
%!endfunction

%!function check_command (name, fields)
%!  ## Every 16 x 17 argument of the command's valid call is a field: replace each by
%!  ## the next real field, call once with them real and once with them complex.
%!  args = rw_good_args (name);
%!  slots = find (cellfun (@(a) isequal (size (a), [16 17]), args));
%!  assert (numel (slots), numel (fields), name);
%!  as_real = args; as_complex = args;
%!  for k = 1:numel (slots)
%!    as_real{slots(k)} = fields{k};
%!    as_complex{slots(k)} = complex (fields{k});
%!  end
%!  ## Copies that own their data; times 1, since + 0 would turn -0 into 0.
%!  keep = cellfun (@(f) f * 1, fields, 'UniformOutput', false);
%!  outs = cell (1, 1 + strcmp (name, 'RWNormal'));
%!  [outs{:}] = feval (name, as_real{:});
%!  expected = outs;
%!  [expected{:}] = feval (name, as_complex{:});
%!  for k = 1:numel (outs)
%!    assert (isequal (bits (outs{k}), bits (expected{k})), sprintf ('%s, output %d', name, k));
%!    assert (isequal (size (outs{k}), size (expected{k})), name);
%!  end
%!  for k = 1:numel (fields)
%!    assert (isequal (bits (fields{k}), bits (keep{k})), sprintf ('%s changed its input', name));
%!  end
%!endfunction

%!test
%! one_field = {'RWIntensity', 'RWPhase', 'RWNormal', 'RWStrehl', 'RWSubPhase', ...
%!   'RWMultPhase', 'RWSubIntensity', 'RWMultIntensity', 'RWZernike', 'RWRandomPhase', ...
%!   'RWRandomIntensity', 'RWGaussHermite', 'RWGain', 'RWCircAperture', 'RWCircScreen', ...
%!   'RWRectAperture', 'RWRectScreen', 'RWGaussAperture', 'RWGaussScreen', ...
%!   'RWSuperGaussAperture', 'RWSuperGaussScreen', 'RWIntAttenuator', 'RWLens', 'RWTilt', ...
%!   'RWAxicon', 'RWInterpol', 'RWReflectMultilayer', 'RWTransmitMultilayer', 'RWConvert'};
%! R = real_field (16, 1);
%! for k = 1:numel (one_field)
%!   check_command (one_field{k}, {R});
%! end
%! ## RWConvert of a real field in spherical coordinates: the lens phase applied to it.
%! S = R; S(4, end) = 2;
%! assert (isequal (bits (RWConvert (S)), bits (RWConvert (complex (S)))));

%!test
%! ## Two fields: both real, and one real beside one complex, in either place.
%! R1 = real_field (16, 2);
%! R2 = real_field (16, 3);
%! C = rw_field (complex (rand (16), rand (16)), 0.01, 1e-6);
%! for name = {'RWBeamMix', 'RWPolarizer'}
%!   check_command (name{1}, {R1, R2});
%!   args = rw_good_args (name{1});
%!   slot = find (cellfun (@(a) isequal (size (a), [16 17]), args), 1);
%!   for pair = {{R1, C}, {C, R1}}
%!     a = args; b = args;
%!     a(slot:slot + 1) = pair{1};
%!     b(slot:slot + 1) = cellfun (@complex, pair{1}, 'UniformOutput', false);
%!     assert (isequal (bits (feval (name{1}, a{:})), bits (feval (name{1}, b{:}))), name{1});
%!   end
%! end

%!test
%! ## The messages of the two-field commands are unchanged for real fields.
%! R = real_field (16, 4);
%! S = real_field (8, 5);
%! rw_assert_error (@() RWBeamMix (R, S), 'Unequal grid dimensions.');
%! rw_assert_error (@() RWPolarizer (0, R, S), 'Input fields must have equal grid dimensions.');
%! R2 = R; R2(1, end) = 0.02;
%! rw_assert_error (@() RWBeamMix (R, R2), 'Input field(s) have unequal grid sizes.');
%! rw_assert_error (@() RWPolarizer (0, R, R2), 'Input fields must have equal grid sizes.');
%! rw_assert_error (@() RWBeamMix (R(:, 1:16), R), 'Input field 1 is not a Raywright field.');
%! rw_assert_error (@() RWBeamMix (R, R(:, 1:16)), 'Input field 2 is not a Raywright field.');

%!test
%! ## A command's output reaches the workspace real exactly when all its imaginary parts
%! ## are 0 (what Octave itself does with a complex result): one imaginary part at the
%! ## start, at the ends of the blocks the test looks at and at the end is enough to keep
%! ## it complex. RWCircAperture with a radius beyond the grid copies its input.
%! C = rw_field (ones (64), 0.01, 1e-6);
%! for at = [1 1024 1025 2048 2049 3072 4096]
%!   F = complex (C);
%!   F(at) = 1 + 1e-300i;
%!   G = RWCircAperture (1, 0, 0, F);
%!   assert (iscomplex (G), sprintf ('imaginary part at sample %d', at));
%!   assert (isequal (bits (G), bits (F)), sprintf ('imaginary part at sample %d', at));
%! end
%! G = RWCircAperture (1, 0, 0, complex (C));
%! assert (! iscomplex (G));
%! assert (isequal (bits (G), bits (C)));
