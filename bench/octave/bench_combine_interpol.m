% Two-field combination, phase unwrapping and resampling against the vectorised Octave
% code doing the same job, measured side by side: octave bench_combine_interpol.m MEX_DIR
args = argv ();
if (! isempty (args))
  addpath (args{1});
end
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time

function G = octave_mix (F1, F2)
  n = rows (F1);
  G = F1 + F2;
  G(:, end) = 0;
  G(1:5, end) = [F1(1, end); (F2(2, end) + F1(2, end)) * 0.5; n; 0; fix(F1(5, end))];
end

function G = octave_polarizer (phi, Fx, Fy)
  n = rows (Fx);
  G = cos (phi) * Fx + sin (phi) * Fy;
  G(:, end) = 0;
  G(1:5, end) = [Fx(1:4, end); fix(Fx(5, end))];
end

function G = octave_interpol (new_size, np, dx, dy, angle, M, F)
  n = rows (F);
  d = F(1, end) / (n - 1);
  u = ((0:n-1) - floor (n / 2)) * d;
  v = ((0:np-1) - floor (np / 2)) * new_size / (np - 1);
  [X, Y] = meshgrid (v - dx, v - dy);
  t = angle * 0.017453292522222223;
  xs = (X * cos (t) + Y * sin (t)) / M;
  ys = (Y * cos (t) - X * sin (t)) / M;
  G = complex (zeros (np, np + 1));
  G(:, 1:np) = interp2 (u, u, F(:, 1:n), xs, ys, 'linear', 0) / M;
  G(1:5, end) = [new_size; F(2, end); np; F(4, end); fix(F(5, end))];
end

printf ('%-34s %6s %12s %12s %8s\n', 'job', 'N', 'command [s]', 'Octave [s]', 'ratio');
for n = [1024, 2048]
  F = RWBegin (0.01, 1e-6, n);
  F(:, 1:n) = exp (1i * rand (n));
  H = F;
  H(:, 1:n) = exp (-1i * rand (n));
  jobs = {
    'RWBeamMix vs F1 + F2',             @() RWBeamMix (F, H),                 @() octave_mix (F, H)
    'RWPolarizer vs c Fx + s Fy',       @() RWPolarizer (0.4, F, H),          @() octave_polarizer (0.4, F, H)
    'RWInterpol (shift, x1.3) vs interp2', @() RWInterpol (0.01, n, 1e-4, 0, 0, 1.3, F), ...
                                        @() octave_interpol (0.01, n, 1e-4, 0, 0, 1.3, F)
    'RWInterpol (30 deg, x1.3) vs interp2', @() RWInterpol (0.01, n, 1e-4, 0, 30, 1.3, F), ...
                                        @() octave_interpol (0.01, n, 1e-4, 0, 30, 1.3, F)
  };
  for k = 1:rows (jobs)                 # load the plug-ins, let the allocator settle
    out = jobs{k, 2} ();
    out = jobs{k, 3} ();
  end
  for k = 1:rows (jobs)
    a = bench_median_time (jobs{k, 2}, 9);
    b = bench_median_time (jobs{k, 3}, 9);
    printf ('%-34s %6d %12.4f %12.4f %8.2f\n', jobs{k, 1}, n, a, b, a / b);
  end
end

% Same job, same answer: the resampling agrees with interp2.
F = RWBegin (0.01, 1e-6, 256);
F(:, 1:256) = exp (1i * rand (256));
A = RWInterpol (0.01, 300, 1e-4, -2e-4, 30, 1.3, F);
B = octave_interpol (0.01, 300, 1e-4, -2e-4, 30, 1.3, F);
printf ('largest difference RWInterpol - interp2: %.2g\n', max (abs (A(:) - B(:))));

printf ('\n%-34s %6s %12s %16s\n', 'RWPhaseUnwrap', 'N', 'time [s]', 'ns per element');
for n = [256, 512, 1024, 2048]
  [c, r] = meshgrid (0:n-1);
  P = angle (exp (1i * (0.3 * c + 2e-4 * (r - n / 2).^2)));
  out = RWPhaseUnwrap (1, P);
  t = bench_median_time (@() RWPhaseUnwrap (1, P), 5);
  printf ('%-34s %6d %12.4f %16.2f\n', '', n, t, t / n^2 * 1e9);
end
