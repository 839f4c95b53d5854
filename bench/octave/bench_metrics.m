% RWSpot, RWEncircledEnergy and RWMTF against the vectorised Octave script a user writes
% for the same read-out, measured side by side: the moments with fft-based derivatives;
% encircled energy by sorting the samples by radius (all or nothing per sample, the quick
% way, less accurate); abs(fftshift(fft2(I))) over its value at zero frequency.
% Usage: octave bench_metrics.m MEX_DIR
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
repeats = 7;

function m2 = octave_m2 (S, d)
  ## M^2 along x and y from the second moments and spectral derivatives.
  n = rows (S);
  x = ((0:n-1) - floor (n / 2)) * d;
  [X, Y] = meshgrid (x);
  I = abs (S) .^ 2; P = sum (I(:));
  u = [0:ceil(n/2)-1, -floor(n/2):-1] / (n * d);
  m2 = zeros (1, 2);
  for axis = 1:2
    if (axis == 1)
      D = ifft (fft (S, [], 2) .* (2i * pi * u), [], 2); C = X;
    else
      D = ifft (fft (S, [], 1) .* (2i * pi * u.'), [], 1); C = Y;
    end
    c = sum (C(:) .* I(:)) / P;
    sx = sum ((C(:) - c) .^ 2 .* I(:)) / P;
    g = imag (conj (S) .* D);
    ubar = sum (g(:)) / (2 * pi * P);
    su = sum (abs (D(:) - 2i * pi * ubar * S(:)) .^ 2) / (4 * pi^2 * P);
    cxu = sum ((C(:) - c) .* g(:)) / (2 * pi * P);
    m2(axis) = 4 * pi * sqrt (sx * su - cxu^2);
  end
end

function E = octave_encircled (S, d, r)
  n = rows (S);
  x = ((0:n-1) - floor (n / 2)) * d;
  [X, Y] = meshgrid (x);
  [rs, k] = sort (hypot (X(:), Y(:)));
  I = abs (S(:)) .^ 2;
  c = cumsum (I(k));
  [rs, last] = unique (rs, 'last');
  E = interp1 ([-1; rs], [0; c(last)], r, 'previous', c(end)) / c(end);
end

function M = octave_mtf (S)
  T = abs (fftshift (fft2 (abs (S) .^ 2)));
  n = rows (S);
  M = T / T(floor (n / 2) + 1, floor (n / 2) + 1);
end

printf ('%-18s %6s %10s %10s %7s\n', 'command', 'N', 'command s', 'octave s', 'ratio');
for n = [512 1024 2048]
  F = RWForvard (0.3, RWLens (1, 0, 0, RWGaussHermite (1, 2, 1, 1e-3, RWBegin (0.01, 1e-6, n))));
  S = F(:, 1:n);
  d = 0.01 / n;
  r = (0:n/2) * d;
  cases = {'RWSpot',            @() RWSpot(F),                 @() octave_m2(S, d); ...
           'RWEncircledEnergy', @() RWEncircledEnergy(F),      @() octave_encircled(S, d, r); ...
           'RWMTF',             @() RWMTF(F),                  @() octave_mtf(S)};
  for k = 1:rows (cases)
    ours = bench_median_time (cases{k, 2}, repeats);
    theirs = bench_median_time (cases{k, 3}, repeats);
    printf ('%-18s %6d %10.4f %10.4f %7.2f\n', cases{k, 1}, n, ours, theirs, ours / theirs);
  end
  ## Agreement: the script's M^2 against RWSpot's.
  S2 = RWSpot (F);
  printf ('%-18s %6d   M^2 %s (script %s)\n', '', n, mat2str (S2.m2, 6), mat2str (octave_m2 (S, d), 6));
end
