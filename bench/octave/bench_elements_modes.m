% Zernike, random screens, Gauss-Hermite and gain commands against the vectorised Octave
% expression a user would write for the same element, measured side by side.
% Usage: octave bench_elements_modes.m MEX_DIR
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
repeats = 5;

function G = octave_zernike (S, x, R, A)
  % Z(4, 2) = (4 rho^4 - 3 rho^2) sin(2 theta), as a user writes it.
  [X, Y] = meshgrid (x);
  rho = sqrt (X .^ 2 + Y .^ 2) / R;
  theta = atan2 (Y, X);
  G = S .* exp (1i * A * (4 * rho .^ 4 - 3 * rho .^ 2) .* sin (2 * theta));
end

function G = octave_hermite (x, w0)
  [X, Y] = meshgrid (x);
  u = sqrt (2) * X / w0; v = sqrt (2) * Y / w0;
  G = (4 * v .^ 2 - 2) .* (2 * u) .* exp (-(X .^ 2 + Y .^ 2) / w0 ^ 2);
end

function G = octave_gain (S, Isat, gain, L)
  I = abs (S) .^ 2;
  G = S .* exp (gain * L ./ (2 * (1 + I / Isat)));
end

printf ('%-18s %6s %10s %10s %7s\n', 'command', 'N', 'command s', 'octave s', 'ratio');
for n = [1024 2048]
  size_ = 0.01;
  F = RWBegin (size_, 1e-6, n);
  F = RWRandomPhase (1, 6, F);   % a field with a phase of its own
  S = F(:, 1:n);
  x = ((0:n - 1) - n / 2) * size_ / n;
  R = 0.004; A = 1.5; w0 = 0.002;

  zernike_octave = @() octave_zernike (S, x, R, A);
  random_octave = @() S .* exp (1i * (floor (rand (n) * 32768) * 3.051850947599719e-05 - 0.5) * 3);
  intensity_octave = @() S .* (floor (rand (n) * 32768) * 3.051850947599719e-05);
  hermite_octave = @() octave_hermite (x, w0);
  gain_octave = @() octave_gain (S, 1, 0.5, 2);

  cases = {'RWZernike',         @() RWZernike(4, 2, R, A, F),         zernike_octave; ...
           'RWRandomPhase',     @() RWRandomPhase(7, 3, F),           random_octave; ...
           'RWRandomIntensity', @() RWRandomIntensity(7, F),          intensity_octave; ...
           'RWGaussHermite',    @() RWGaussHermite(2, 1, 1, w0, F),   hermite_octave; ...
           'RWGain',            @() RWGain(1, 0.5, 2, F),             gain_octave};
  for k = 1:rows (cases)
    ours = bench_median_time (cases{k, 2}, repeats);
    theirs = bench_median_time (cases{k, 3}, repeats);
    printf ('%-18s %6d %10.4f %10.4f %7.2f\n', cases{k, 1}, n, ours, theirs, ours / theirs);
  end
end
