% RWAngularSpectrum (the exact transfer function) against RWForvard (the Fresnel one) and
% against the vectorised Octave script a user writes for it (fft2, the transfer function
% with exp and sqrt, ifft2), side by side in one run, at default threads and on one.
%   octave bench_angular_spectrum.m MEX_DIR
% Prints median times and the ratios RWAngularSpectrum / RWForvard and / script.
1;

args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
lambda = 1e-6;
printf ('%6s %8s %10s %10s %10s %9s %9s\n', 'N', 'threads', 'RWAngSpec', 'RWForvard', 'script', ...
        'vs_forv', 'vs_script');
for n = [256 512 1024 2048]
  size = n * lambda / 4; z = 20 * lambda;
  F = RWGaussAperture (2 * lambda, 0, 0, 1, RWBegin (size, lambda, n));
  F = complex (real (F), imag (F));
  f = ifftshift (((0:n-1) - n / 2) / size);
  [fx, fy] = meshgrid (f);
  limit = 1 / (lambda * sqrt ((2 * z / size) ^ 2 + 1));
  u = 1 / lambda ^ 2 - fx .^ 2 - fy .^ 2;
  H = exp (2i * pi * z * sqrt (max (u, 0))) .* (u >= 0 & abs (fx) <= limit & abs (fy) <= limit);
  script = @() ifft2 (fft2 (F(:, 1:n)) .* H);
  repeats = max (3, round (2 ^ 22 / n ^ 2));
  for threads = {'', '1'}
    setenv ('RAYWRIGHT_THREADS', threads{1});
    saved = fftw ('threads');
    if (! isempty (threads{1}))
      fftw ('threads', 1);
    end
    G = RWAngularSpectrum (z, F); G = RWForvard (z, F); G = script ();     # plans made
    t_as = bench_median_time (@() RWAngularSpectrum (z, F), repeats);
    t_fv = bench_median_time (@() RWForvard (z, F), repeats);
    t_sc = bench_median_time (script, repeats);
    fftw ('threads', saved);
    label = threads{1};
    if (isempty (label))
      label = 'default';
    end
    printf ('%6d %8s %9.2fms %9.2fms %9.2fms %9.2f %9.2f\n', n, label, 1e3 * t_as, 1e3 * t_fv, ...
            1e3 * t_sc, t_as / t_fv, t_as / t_sc);
  end
end
unsetenv ('RAYWRIGHT_THREADS');
