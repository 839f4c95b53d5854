function r = task_psf_mtf (n)
  % The point image of a 25 mm f/4 lens with 0.3 waves rms of astigmatism at 550 nm:
  % its Strehl ratio, encircled energy and MTF, against the same lens free of
  % aberration. Returns the figures as a struct; n is the pupil grid (default 512).
  %
  % The lens at its full size: RWFocalPlane takes the pupil to the focal plane by a
  % matrix Fourier transform, so the lens phase is never sampled and 512 samples across
  % the pupil suffice for its aberration. The focal window holds the light: 1024 samples
  % at lambda f / (8 D), 128 lambda f / D across (a window that cut the image would move
  % the MTF).
  if (nargin < 1)
    n = 512;
  end
  lambda = 550e-9; f = 25e-3; fnumber = 4; D = f / fnumber;
  c = zeros (1, 6);
  c(6) = 2 * pi * 0.3;                        % Noll's astigmatism at 0 degrees, 0.3 waves rms
  m = 1024;
  window = m * lambda * fnumber / 8;          % 282 um of the focal plane on m x m samples
  pupil = RWCircAperture (D / 2, 0, 0, RWBegin (1.1 * D, lambda, n));
  aberrated = RWZernikeSeries (c, D / 2, pupil);
  ideal = RWFocalPlane (f, window, m, pupil);
  image = RWFocalPlane (f, window, m, aberrated);

  r.strehl = RWStrehl (aberrated);            % from the pupil's phase
  centre = m / 2 + 1;                         % the focus, on the lens axis
  r.centre_ratio = abs (image(centre, centre) / ideal(centre, centre)) ^ 2;
  % RWEncircledEnergy gives fractions of the power in the window; the light beyond it
  % (a few tenths of a percent) is the pupil's power less the window's.
  power = @(F, spacing) sum (abs (F(:, 1:end-1)(:)) .^ 2) * spacing ^ 2;
  in_window = power (image, window / m) / power (aberrated, 1.1 * D / n);
  in_window_ideal = power (ideal, window / m) / power (pupil, 1.1 * D / n);
  radii = (0:0.125:20) * lambda * fnumber;
  r.radius = radii;
  r.ee = in_window * RWEncircledEnergy (image, radii);
  r.ee_ideal = in_window_ideal * RWEncircledEnergy (ideal, radii);
  % The radius holding 80% of all the light: 0.8 / in_window of the window's.
  r.ee80_radius = RWEncircledEnergy (image, 0.8 / in_window, 0, 0, 'radius');
  r.ee80_radius_ideal = RWEncircledEnergy (ideal, 0.8 / in_window_ideal, 0, 0, 'radius');
  [M, fx] = RWMTF (image);
  M0 = RWMTF (ideal);
  r.fx = fx;                                  % cycles per metre
  r.mtf_x = M(centre, :);
  r.mtf_y = M(:, centre).';
  r.mtf_ideal = M0(centre, :);
  [mx, my] = RWMTF (image, 5e4);              % at 50 cycles/mm, along x and y
  r.mtf50 = [mx, my];
  r.mtf50_ideal = RWMTF (ideal, 5e4);
  nu = min (abs (fx) * lambda * fnumber, 1);  % frequency over the cut-off 1/(lambda N)
  r.mtf_closed_form = 2 / pi * (acos (nu) - nu .* sqrt (1 - nu .^ 2));
  S = RWSpot (image);
  r.d4sigma = S.d4sigma;

  if (nargout == 0)
    printf ('Strehl ratio %.3f (the image at the focus over the ideal one: %.3f)\n', r.strehl, r.centre_ratio);
    printf ('80%% encircled energy within a radius of %.2f um (ideal %.2f um)\n', ...
            1e6 * r.ee80_radius, 1e6 * r.ee80_radius_ideal);
    printf ('MTF at 50 cycles/mm: %.3f along x, %.3f along y (ideal %.3f)\n', r.mtf50, r.mtf50_ideal);
    clear r;                             % the summary alone: a bare call shows no ans
  end
end
