function r = task_psf_mtf (n)
  % The point image of a 25 mm f/4 lens with 0.3 waves rms of astigmatism at 550 nm:
  % its Strehl ratio, encircled energy and MTF, against the same lens free of
  % aberration. Returns the figures as a struct; n is the pupil grid (default 512).
  %
  % In paraxial optics the focal plane of a lens is the Fourier transform of its pupil,
  % so its pattern depends on lambda and the f-number alone: the lens is modelled at
  % 1/200 of its size (D = 125 um, f = 0.5 mm), with the same pattern in micrometres
  % and the same MTF in cycles per millimetre, on a pupil grid that resolves the lens
  % phase (at full size it would need some 10^4 samples across).
  if (nargin < 1)
    n = 512;
  end
  lambda = 550e-9; fnumber = 4; scale = 200;
  D = 25e-3 / scale; f = fnumber * D;
  c = zeros (1, 6);
  c(6) = 2 * pi * 0.3;                        % Noll's astigmatism at 0 degrees, 0.3 waves rms
  % RWForward spaces the pupil's samples size/(n - 1) apart, where RWLens takes size/n:
  % it sees the lens of RWLens(f) with the focal length f (n/(n - 1))^2.
  z = f * (n / (n - 1)) ^ 2;
  window = 80 * lambda * fnumber;             % 176 um of the focal plane on m x m samples
  m = 256;
  pupil = RWCircAperture (D / 2, 0, 0, RWBegin (1.1 * D, lambda, n));
  ideal = RWForward (z, window, m, RWLens (f, 0, 0, pupil));
  aberrated = RWZernikeSeries (c, D / 2, pupil);
  image = RWForward (z, window, m, RWLens (f, 0, 0, aberrated));

  r.strehl = RWStrehl (aberrated);            % from the pupil's phase
  centre = m / 2 + 1;                         % the focus, on the lens axis
  r.centre_ratio = abs (image(centre, centre) / ideal(centre, centre)) ^ 2;
  radii = (0:0.25:20) * lambda * fnumber;
  r.radius = radii;
  r.ee = RWEncircledEnergy (image, radii);
  r.ee_ideal = RWEncircledEnergy (ideal, radii);
  [M, fx] = RWMTF (image);
  M0 = RWMTF (ideal);
  r.fx = fx;                                  % cycles per metre
  r.mtf_x = M(centre, :);
  r.mtf_y = M(:, centre).';
  r.mtf_ideal = M0(centre, :);
  nu = min (abs (fx) * lambda * fnumber, 1);  % frequency over the cut-off 1/(lambda N)
  r.mtf_closed_form = 2 / pi * (acos (nu) - nu .* sqrt (1 - nu .^ 2));
  S = RWSpot (image);
  r.d4sigma = S.d4sigma;

  if (nargout == 0)
    at = @(curve, u) interp1 (abs (fx(1:centre)), curve(1:centre), u);
    printf ('Strehl ratio %.3f (the image at the focus over the ideal one: %.3f)\n', r.strehl, r.centre_ratio);
    printf ('80%% encircled energy within a radius of %.1f um (ideal %.1f um)\n', ...
            1e6 * interp1 (r.ee, radii, 0.8), 1e6 * interp1 (r.ee_ideal, radii, 0.8));
    printf ('MTF at 100 cycles/mm: %.3f along x, %.3f along y (ideal %.3f)\n', ...
            at (r.mtf_x, 1e5), at (r.mtf_y, 1e5), at (r.mtf_ideal, 1e5));
    clear r;                             % the summary alone: a bare call shows no ans
  end
end
