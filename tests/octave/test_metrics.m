% RWSpot, RWEncircledEnergy and RWMTF against closed forms: the moments of Gaussian and
% Hermite-Gauss beams, their M^2 through a lens and free space, the Airy pattern's
% encircled energy 1 - J0(v)^2 - J1(v)^2 and the circular pupil's MTF
% (2/pi)(acos(nu) - nu sqrt(1 - nu^2)); their outputs, defaults and errors.

%!function F = airy_focus (n, pupil_samples, q)
%!  ## The focus of a lens behind a round pupil of pupil_samples samples across, q
%!  ## samples per lambda f / D in the focal plane (same spacing 1e-5 in both planes).
%!  d = 1e-5; lambda = 1e-6; D = pupil_samples * d;
%!  f = q * d * D / lambda;
%!  F = RWCircAperture (D / 2, 0, 0, RWBegin (n * d, lambda, n));
%!  F = RWForvard (f, RWLens (f, 0, 0, F));
%!endfunction

%!test
%! ## RWGaussAperture's w is a 1/e intensity radius: the 1/e^2 radius is sqrt(2) w, so
%! ## d4sigma = 2 sqrt(2) w; the centroid is its centre; M^2 = 1, also after a lens and
%! ## after free space, and the power is RWNormal's.
%! w = 6e-4; x0 = 4e-4; y0 = -3e-4;
%! F = RWGaussAperture (w, x0, y0, 1, RWBegin (0.01, 1e-6, 256));
%! for G = {F, RWLens(0.5, 0, 0, F), RWForvard(0.4, RWLens(0.5, 0, 0, F))}
%!   S = RWSpot (G{1});
%!   assert (S.m2, [1 1], 1e-3);
%! end
%! S = RWSpot (F);
%! assert (S.d4sigma, 2 * sqrt (2) * w * [1 1], 1e-9);
%! assert (S.centroid, [x0 y0], 1e-12);
%! [~, nc] = RWNormal (F);
%! assert (S.power, nc, 1e-13 * nc);
%! assert (S.peak, max (max (RWIntensity (0, F))));
%! assert (fieldnames (S), {'power'; 'peak'; 'centroid'; 'd4sigma'; 'm2'});

%!test
%! ## TEMnm of RWGaussHermite (n nodes across y, m across x): M^2 = [2m + 1, 2n + 1] and
%! ## d4sigma = 2 w0 sqrt(M^2), unchanged in M^2 by a thin lens and by propagation.
%! w0 = 7e-4;
%! for nm = [0 0; 1 0; 0 2; 2 3]'
%!   F = RWGaussHermite (nm(1), nm(2), 1, w0, RWBegin (0.012, 1e-6, 256));
%!   expected = [2 * nm(2) + 1, 2 * nm(1) + 1];
%!   S = RWSpot (F);
%!   assert (S.m2, expected, 1e-3);
%!   assert (S.d4sigma, 2 * w0 * sqrt (expected), 1e-9);
%!   assert (RWSpot (RWForvard (0.6, RWLens (0.8, 0, 0, F))).m2, expected, 1e-3);
%! end

%!test
%! ## A field in spherical coordinates is measured as RWConvert returns it; a field held
%! ## real gives what the same field held complex gives.
%! F = RWGaussHermite (1, 2, 1, 5e-4, RWBegin (0.01, 1e-6, 128));
%! L = RWLensForvard (1, 0.6, F);
%! assert (isequal (RWSpot (L), RWSpot (RWConvert (L))));
%! assert (RWSpot (L).m2, [5 3], 1e-3);
%! assert (! iscomplex (F));
%! assert (isequal (RWSpot (F), RWSpot (complex (F))));
%! assert (isequal (RWEncircledEnergy (F), RWEncircledEnergy (complex (F))));
%! assert (isequal (RWMTF (F), RWMTF (complex (F))));
%! assert (isequal (RWEncircledEnergy (L, [], 1e-4, 2e-4), RWEncircledEnergy (RWConvert (L), [], 1e-4, 2e-4)));
%! assert (isequal (RWMTF (L), RWMTF (RWConvert (L))));

%!test
%! ## The Airy focus: encircled energy within 2e-3 of 1 - J0(v)^2 - J1(v)^2 out to ten
%! ## dark rings, v = pi D r / (lambda f) (16 samples per lambda f / D).
%! F = airy_focus (1024, 128, 16);
%! unit = 1.6e-4;                                % lambda f / D
%! r = linspace (0, 10 * unit, 301);
%! E = RWEncircledEnergy (F, r);
%! v = pi * r / unit;
%! assert (E, 1 - besselj (0, v).^2 - besselj (1, v).^2, 2e-3);

%!test
%! ## Default radii 0 : size/N : size/2 as a row; given radii keep their shape; the centre.
%! F = RWGaussAperture (1e-3, 0, 0, 1, RWBegin (0.01, 1e-6, 128));
%! [E, r] = RWEncircledEnergy (F);
%! assert (r, (0:64) * 0.01 / 128, 1e-18);
%! assert (size (E), [1 65]);
%! assert (E(1), 0);
%! assert (all (diff (E) > 0));
%! rc = [1e-3; 2e-3; 0];
%! [Ec, rr] = RWEncircledEnergy (F, rc);
%! assert (size (Ec), [3 1]);
%! assert (rr, rc);
%! assert (Ec, 1 - exp (-rc.^2 / 1e-6), 1e-3);   % the Gaussian's exp(-r^2/w^2) intensity
%! ## About (x0, y0) a beam shifted by whole samples gives what the centred one gives about 0.
%! G = RWGaussAperture (1e-3, 1.25e-3, -6.25e-4, 1, RWBegin (0.01, 1e-6, 128));
%! assert (RWEncircledEnergy (G, rc, 1.25e-3, -6.25e-4), Ec, 1e-6);   % the grid cuts its tail elsewhere
%! assert (RWEncircledEnergy (G, [], 1.25e-3, -6.25e-4), E, 1e-6);
%! assert (RWEncircledEnergy (G, rc, 1e-3), RWEncircledEnergy (G, rc, 1e-3, 0));
%! assert (RWEncircledEnergy (F, Inf), 1);

%!test
%! ## The circular pupil's MTF within 5e-3 of (2/pi)(acos nu - nu sqrt(1 - nu^2)), nu the
%! ## frequency over D/(lambda f), on RWFieldFFT's centred frequency grid.
%! F = airy_focus (512, 64, 8);
%! [M, fx, fy] = RWMTF (F);
%! assert (size (M), [512 512]);
%! assert (fx, -((0:511) - 256) / 5.12e-3, 1e-9);
%! assert (isequal (fx, RWGrid (F).fx) && isequal (fy, RWGrid (F).fy));
%! assert (fy, fx');
%! assert (M(257, 257), 1);
%! cutoff = 64e-5 / (1e-6 * (8 * 1e-5 * 64e-5 / 1e-6));   % D / (lambda f)
%! [FX, FY] = meshgrid (fx, fy);
%! nu = min (hypot (FX, FY) / cutoff, 1);
%! assert (M, 2 / pi * (acos (nu) - nu .* sqrt (1 - nu.^2)), 5e-3);
%! ## One output only; the same M.
%! assert (isequal (RWMTF (F), M));

%!test
%! ## What the metrics refuse, with the command named by the host.
%! F = RWBegin (0.01, 1e-6, 16);
%! spectral = 'Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT before measuring it.';
%! rw_assert_error (@() RWSpot (RWFieldFFT (1, F)), spectral);
%! rw_assert_error (@() RWEncircledEnergy (RWFieldFFT (1, F)), spectral);
%! rw_assert_error (@() RWMTF (RWFieldFFT (1, F)), spectral);
%! rw_assert_error (@() RWSpot (RWFieldFFT (-1, F)), strrep (spectral, 'fft_count 1', 'fft_count -1'));
%! Z = rw_field (zeros (16));
%! rw_assert_error (@() RWSpot (Z), 'Zero beam power');
%! rw_assert_error (@() RWEncircledEnergy (Z), 'Zero beam power');
%! rw_assert_error (@() RWMTF (Z), 'Zero beam power');
%! rw_assert_error (@() RWEncircledEnergy (F, [1e-3 NaN]), 'Radii must not be negative or NaN.');
%! rw_assert_error (@() RWEncircledEnergy (F, 1i), 'Radii must be real numbers.');
%! rw_assert_error (@() RWEncircledEnergy (F, {1}), 'Radii must be real numbers.');
%! rw_assert_error (@() RWEncircledEnergy (F, 1e-3, 0, NaN), 'Centre x0, y0 must be finite.');
%! rw_assert_error (@() RWEncircledEnergy (F, 1e-3, [1 2], 0), 'Input must be real scalar.');
%! err = '';
%! try
%!   RWSpot (RWFieldFFT (1, F));
%! catch e
%!   err = e.message;
%! end
%! assert (strncmp (err, 'RWSpot: ', 8), err);

%!test
%! ## A bare RWSpot prints its metrics and returns nothing.
%! F = RWGaussHermite (0, 1, 1, 1e-3, RWBegin (0.01, 1e-6, 128));
%! printed = evalc ('RWSpot (F)');
%! assert (! isempty (regexp (printed, '^RWSpot: power [0-9.e-]+, peak intensity', 'once')), printed);
%! assert (! isempty (regexp (printed, 'M\^2 +x 3, y 1\n', 'once')), printed);

%!test
%! ## Samples so large that their squares overflow (1e200) or so small that they underflow
%! ## (1e-170) give the metrics of the same field near 1: ratios unchanged, RWSpot's power
%! ## and peak in the samples' own scale (beyond doubles for 1e200: Inf). NaN curvature
%! ## is refused by name.
%! F = RWGaussHermite (1, 0, 1, 7e-4, RWTilt (1e-4, 0, RWBegin (0.01, 1e-6, 64)));
%! for scale = [1e200, 1e-170]
%!   G = F; G(:, 1:64) = F(:, 1:64) * scale;
%!   s = RWSpot (G); s1 = RWSpot (F);
%!   for f = {'centroid', 'd4sigma', 'm2'}
%!     assert (s.(f{1}), s1.(f{1}), 1e-12 * max (abs (s1.(f{1}))) + 1e-15);
%!   end
%!   if (scale > 1)
%!     assert ([s.power, s.peak], [Inf, Inf]);
%!   else
%!     assert (s.peak, s1.peak * scale^2, 1e-12 * s1.peak * scale^2);
%!   end
%!   assert (RWEncircledEnergy (G, [1e-4 5e-4 1e-3]), RWEncircledEnergy (F, [1e-4 5e-4 1e-3]), 1e-12);
%!   assert (RWMTF (G), RWMTF (F), 1e-12);
%! end
%! S = F; S(4, end) = NaN;
%! for cmd = {@RWSpot, @RWEncircledEnergy, @RWMTF}
%!   rw_assert_error (@() cmd{1} (S), 'Curvature must be finite.');
%! end

%!test
%! ## The energy of the band-limited function the samples stand for, from the spectrum:
%! ## the Airy amplitude 2 J1(v)/v sampled by hand at 8 samples per lambda f / D gives
%! ## 1 - J0(v)^2 - J1(v)^2 within 1e-5 once scaled by the grid's share of the light
%! ## (4 pi (lambda f / (pi D))^2 in all); a uniform field the disc's area exactly; an
%! ## off-centre Gaussian, about its centre, 1 - exp(-r^2 / w^2).
%! ## Odd grids too, and a pattern centred off the samples, about its own centre.
%! unit = 1; d = unit / 8;
%! for c = {{256, 0, 0}, {255, 0.3, -0.2}}
%!   [N, x0, y0] = c{1}{:};
%!   x = ((0:N-1) - floor (N / 2)) * d; [X, Y] = meshgrid (x);
%!   v = pi * hypot (X - x0, Y - y0) / unit; a = 2 * besselj (1, v) ./ v; a(v == 0) = 1;
%!   F = rw_field (a, N * d);
%!   r = linspace (0, 15 * unit, 301);
%!   share = sum (a(:) .^ 2) * d ^ 2 / (4 * pi * (unit / pi) ^ 2);
%!   vr = pi * r / unit;
%!   assert (share * RWEncircledEnergy (F, r, x0, y0), 1 - besselj (0, vr) .^ 2 - besselj (1, vr) .^ 2, 1e-5);
%! end
%! U = RWBegin (0.01, 1e-6, 64);
%! rr = [1e-4, 1e-3, 3e-3, 63 / 128 * 0.01];        # up to the nearest edge of the cells
%! assert (RWEncircledEnergy (U, rr), pi * rr .^ 2 / 1e-4, 1e-13);
%! ## A circle that leaves the grid holds the part of the disc on the grid's cells only.
%! lo = -32.5 * 0.01 / 64; hi = 31.5 * 0.01 / 64; rho = 0.006;
%! h = @(t) sqrt (max (rho ^ 2 - t .^ 2, 0));
%! area = quadgk (@(t) max (min (h (t), hi) - max (-h (t), lo), 0), lo, hi, 'AbsTol', 1e-16);
%! assert (RWEncircledEnergy (U, rho), area / 1e-4, 1e-6);  # quadgk across the kinks
%! w = 1e-3; x0 = 1.3e-3; y0 = -0.77e-3;
%! G = RWGaussAperture (w, x0, y0, 1, RWBegin (0.01, 1e-6, 128));
%! rc = [0.3e-3, 1e-3, 2e-3, 3e-3];
%! assert (RWEncircledEnergy (G, rc, x0, y0), 1 - exp (-rc .^ 2 / w ^ 2), 1e-6);

%!test
%! ## 'radius': the radii of the Airy pattern's 50%, 80% and 90% (of all its light: the
%! ## fractions over the grid's share) where the law puts them; E at them is the fraction
%! ## asked; 0 gives 0; a centre of its own.
%! N = 256; unit = 1; d = unit / 8;
%! x = ((0:N-1) - N / 2) * d; [X, Y] = meshgrid (x);
%! v = pi * hypot (X, Y) / unit; a = 2 * besselj (1, v) ./ v; a(v == 0) = 1;
%! F = rw_field (a, N * d);
%! share = sum (a(:) .^ 2) * d ^ 2 / (4 * pi * (unit / pi) ^ 2);
%! p = [0.5; 0.8; 0.9];
%! [r, E] = RWEncircledEnergy (F, p / share, 0, 0, 'radius');
%! law = arrayfun (@(q) fzero (@(v) 1 - besselj (0, v) ^ 2 - besselj (1, v) ^ 2 - q, 2), p) * unit / pi;
%! assert (size (r), [3 1]);
%! assert (E, p / share);
%! assert (r, law, 1e-7 * unit);
%! assert (RWEncircledEnergy (F, r), p / share, 1e-12);
%! assert (RWEncircledEnergy (F, 0, 0, 0, 'radius'), 0);
%! G = RWGaussAperture (1e-3, 1.3e-3, -0.77e-3, 1, RWBegin (0.01, 1e-6, 128));
%! assert (RWEncircledEnergy (G, 1 - exp (-4), 1.3e-3, -0.77e-3, 'radius'), 2e-3, 1e-8);

%!test
%! ## The MTF at frequencies asked for, along x and y: at the grid's own frequencies the
%! ## map's centre row and column; between them the transform itself, the circular
%! ## pupil's closed form as closely as the map; an astigmatic focus at 0 degrees has
%! ## the same MTF along x and along y.
%! R = RWRectAperture (64e-5, 32e-5, 0, 0, 0, RWBegin (512e-5, 1e-6, 512));   # wider along x
%! R = RWForvard (0.512, RWLens (0.512, 0, 0, R));
%! [M, fx, fy] = RWMTF (R);
%! [mx, my] = RWMTF (R, fx);
%! assert (size (mx), [1 512]);
%! assert (mx, M(257, :), 1e-12);
%! assert (my, M(:, 257).', 1e-12);
%! assert (max (abs (mx - my)) > 0.1);
%! F = airy_focus (512, 64, 8);
%! cutoff = 64e-5 / (1e-6 * (8 * 1e-5 * 64e-5 / 1e-6));   # D / (lambda f)
%! nu = [0.123; 0.377; 0.61] * cutoff;
%! [mx, my] = RWMTF (F, nu);
%! closed = 2 / pi * (acos (nu / cutoff) - nu / cutoff .* sqrt (1 - (nu / cutoff) .^ 2));
%! assert (size (my), [3 1]);
%! assert ([mx, my], [closed, closed], 5e-3);
%! ## (on a window of odd n, whose samples mirror about the axis)
%! P = RWZernike (2, -2, 32e-5, 2, RWCircAperture (32e-5, 0, 0, RWBegin (512e-5, 1e-6, 512)));
%! A = RWFocalPlane (0.64, 255 * 8e-5, 255, P);
%! [ax, ay, asked] = RWMTF (A, linspace (0, 0.9, 7) * cutoff);
%! assert (ax, ay, 1e-12);
%! assert (asked, linspace (0, 0.9, 7) * cutoff);
