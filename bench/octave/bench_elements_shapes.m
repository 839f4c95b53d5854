% Apertures, screens, Gaussian elements, attenuator, lens, tilt and axicon against the
% vectorised Octave expression a user would write for the same element (meshgrid
% coordinates, logical masks, exp), measured side by side.
% Usage: octave bench_elements_shapes.m MEX_DIR
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
repeats = 7;

function G = octave_rect (S, x, w, h, xs, ys, phi)
  [X, Y] = meshgrid (x);
  X = X - xs; Y = Y - ys;
  t = phi * pi / 180;
  u = X * cos (t) - Y * sin (t);
  v = X * sin (t) + Y * cos (t);
  G = S .* (abs (u) <= w / 2 & abs (v) <= h / 2);
end

function G = octave_circ (S, x, R, xs, ys)
  [X, Y] = meshgrid (x);
  G = S .* ((X - xs) .^ 2 + (Y - ys) .^ 2 <= R ^ 2);
end

function G = octave_gauss (S, x, w, xs, ys, R)
  [X, Y] = meshgrid (x);
  G = S .* (sqrt (R) * exp (-((X - xs) .^ 2 + (Y - ys) .^ 2) / (2 * w ^ 2)));
end

function G = octave_super_gauss (S, x, w, n, xs, ys, R)
  [X, Y] = meshgrid (x);
  G = S .* (sqrt (R) * exp (-0.5 * (sqrt ((X - xs) .^ 2 + (Y - ys) .^ 2) / w) .^ (2 * n)));
end

function G = octave_lens (S, x, k, f, xs, ys)
  [X, Y] = meshgrid (x);
  G = S .* exp (-1i * k * ((X - xs) .^ 2 + (Y - ys) .^ 2) / (2 * f));
end

function G = octave_tilt (S, x, k, tx, ty)
  [X, Y] = meshgrid (x);
  G = S .* exp (-1i * k * (X * tx + Y * ty));
end

function G = octave_axicon (S, x, k, theta, xs, ys)
  [X, Y] = meshgrid (x);
  G = S .* exp (-1i * k * theta * sqrt ((X - xs) .^ 2 + (Y - ys) .^ 2));
end

printf ('%-22s %6s %10s %10s %7s\n', 'command', 'N', 'command s', 'octave s', 'ratio');
for n = [1024 2048]
  size_ = 0.01; lambda = 1e-6;
  F = RWBegin (size_, lambda, n);
  F = RWTilt (1e-4, 2e-4, F);   % complex samples, as a field in a set-up has
  S = F(:, 1:n);
  x = ((0:n - 1) - floor (n / 2)) * size_ / n;
  k = 2 * pi / lambda;
  theta = asin (1.5 * cos (1.55) + 1.55 - pi / 2);

  cases = {'RWCircAperture',       @() RWCircAperture(0.003, 1e-4, 2e-4, F), ...
                                   @() octave_circ(S, x, 0.003, 1e-4, 2e-4); ...
           'RWRectAperture',       @() RWRectAperture(0.004, 0.002, 1e-4, 2e-4, 30, F), ...
                                   @() octave_rect(S, x, 0.004, 0.002, 1e-4, 2e-4, 30); ...
           'RWGaussAperture',      @() RWGaussAperture(0.002, 1e-4, 2e-4, 0.5, F), ...
                                   @() octave_gauss(S, x, 0.002, 1e-4, 2e-4, 0.5); ...
           'RWSuperGaussAperture', @() RWSuperGaussAperture(0.002, 3, 1e-4, 2e-4, 0.5, F), ...
                                   @() octave_super_gauss(S, x, 0.002, 3, 1e-4, 2e-4, 0.5); ...
           'RWIntAttenuator',      @() RWIntAttenuator(0.5, F), @() S * sqrt(0.5); ...
           'RWLens',               @() RWLens(0.5, 1e-4, 2e-4, F), ...
                                   @() octave_lens(S, x, k, 0.5, 1e-4, 2e-4); ...
           'RWTilt',               @() RWTilt(1e-4, 2e-4, F), @() octave_tilt(S, x, k, 1e-4, 2e-4); ...
           'RWAxicon',             @() RWAxicon(3.1, 1.5, 1e-4, 2e-4, F), ...
                                   @() octave_axicon(S, x, k, theta, 1e-4, 2e-4)};
  for c = 1:rows (cases)
    ours = bench_median_time (cases{c, 2}, repeats, true);
    theirs = bench_median_time (cases{c, 3}, repeats, true);
    printf ('%-22s %6d %10.4f %10.4f %7.2f\n', cases{c, 1}, n, ours, theirs, ours / theirs);
  end
end
