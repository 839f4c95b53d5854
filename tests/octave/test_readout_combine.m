% Combination of two fields: superposition (RWBeamMix) and a linear polariser (RWPolarizer).

%!function F = random_field (n, seed, lambda)
%!  rand ('state', seed);
%!  F = rw_field ((rand (n) + 0.1) .* exp (2i * pi * rand (n)), 0.02, lambda);
%!endfunction

%!function s = samples (F)
%!  s = F(:, 1:rows (F));
%!endfunction

%!test
%! ## A field mixed with itself doubles and keeps its parameters (fft_count made whole).
%! n = 16;
%! F = random_field (n, 1, 5e-7);
%! F(5, end) = 2.6;
%! G = RWBeamMix (F, F);
%! assert (samples (G), 2 * samples (F));
%! assert (G(:, end), [0.02; 5e-7; n; 0; 2; zeros(n - 5, 1)]);

%!test
%! ## Two wavelengths: the result carries their mean and the fft_count of the first field.
%! n = 8;
%! F1 = random_field (n, 2, 1e-6);
%! F2 = random_field (n, 3, 3e-6);
%! F1(5, end) = -1.5;
%! F2(5, end) = 4;
%! G = RWBeamMix (F1, F2);
%! assert (samples (G), samples (F1) + samples (F2));
%! assert (G(:, end), [0.02; 2e-6; n; 0; -1; zeros(n - 5, 1)], eps);
%! ## Two beams of opposite tilt make cos^2 fringes of the closed-form period.
%! n = 64;
%! x = ((0:n-1) - n / 2) * (0.02 / n);
%! k = 2 * pi / 1e-6 * 2e-4;
%! A = rw_field (repmat (exp (1i * k * x), n, 1), 0.02);
%! B = rw_field (repmat (exp (-1i * k * x), n, 1), 0.02);
%! I = abs (samples (RWBeamMix (A, B))).^2;
%! assert (I, repmat (4 * cos (k * x).^2, n, 1), 1e-12);

%!test
%! ## Malus's law: a beam linearly polarised at angle a passes cos^2(Phi - a) of its intensity.
%! n = 16;
%! E = random_field (n, 4, 1e-6);
%! a = 0.4;
%! Fx = rw_field (cos (a) * samples (E), 0.02);
%! Fy = rw_field (sin (a) * samples (E), 0.02);
%! for phi = [-1.3, 0, 0.4, 1, pi / 2, 2.2, pi]
%!   P = RWPolarizer (phi, Fx, Fy);
%!   assert (abs (samples (P)).^2, cos (phi - a)^2 * abs (samples (E)).^2, 1e-13);
%!   assert (P(:, end), Fx(:, end));
%! end
%! ## Angle 0 passes Fx exactly; pi/2 passes Fy up to cos(pi/2) times Fx.
%! assert (RWPolarizer (0, Fx, Fy), Fx);
%! assert (samples (RWPolarizer (pi / 2, Fx, Fy)), samples (Fy), 1e-16);

%!test
%! ## Every message, in the order of the checks.
%! F = RWBegin (0.01, 1e-6, 16);
%! F10 = RWBegin (0.01, 1e-6, 10);
%! other_size = RWBegin (0.02, 3e-6, 16);
%! other_size(4, end) = 1;
%! other_lambda = RWBegin (0.01, 3e-6, 16);
%! other_lambda(4, end) = 1;
%! curved = F;
%! curved(4, end) = 0.5;
%! bad_shape = complex (ones (3));
%! cases = {
%!   @() RWBeamMix (F, 5),                 'Input field 2 is not a Raywright field.'
%!   @() RWBeamMix (5, 5),                 'Input field 1 is not a Raywright field.'
%!   @() RWBeamMix ({1}, F),               'Input field 1 is not a Raywright field.'
%!   @() RWBeamMix (bad_shape, 'abc'),     'Input field 2 is not a Raywright field.'
%!   @() RWBeamMix (bad_shape, F),         'Input field 1 is not a Raywright field.'
%!   @() RWBeamMix (F, sparse(real(F))),   'Input field 2 is not a Raywright field.'
%!   @() RWBeamMix (F, F10),               'Unequal grid dimensions.'
%!   @() RWBeamMix (F, other_size),        'Input field(s) have unequal grid sizes.'
%!   @() RWBeamMix (F, curved),            'Input field(s) have spherical coordinates (use RWConvert first).'
%!   @() RWBeamMix (curved, F),            'Input field(s) have spherical coordinates (use RWConvert first).'
%!   @() RWBeamMix (other_lambda, F),      'Input field(s) have spherical coordinates (use RWConvert first).'
%!   @() RWPolarizer (0, F, 5),            'Input field is not a Raywright field.'
%!   @() RWPolarizer (0, 'abc', F),        'Input field is not a Raywright field.'
%!   @() RWPolarizer (0, F, F10),          'Input fields must have equal grid dimensions.'
%!   @() RWPolarizer (0, other_size, F),   'Input fields must have equal grid sizes.'
%!   @() RWPolarizer (0, F, other_lambda), 'Input fields must have equal wave lengths.'
%!   @() RWPolarizer (0, F, curved),       'One of the input fields has spherical coordinates.'
%!   @() RWPolarizer (0, curved, F),       'One of the input fields has spherical coordinates.'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (cases{k, 1}, cases{k, 2});
%! end
