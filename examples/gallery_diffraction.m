function gallery_diffraction (output_dir)
  % Diffraction with RWForvard: the Airy pattern in the focus of a lens behind a round
  % hole, Fresnel diffraction of the hole at decreasing Fresnel numbers, and the Talbot
  % carpet of a grating (self-images at multiples of 2 d^2 / lambda).
  lambda = 1e-6; size = 0.01; n = 512; R = 1e-3;
  hole = RWCircAperture (R, 0, 0, RWBegin (size, lambda, n));

  % Far field: the focus of a lens of f = 1 m; first dark ring at 1.22 lambda f / (2 R).
  f = 1;
  focus = RWForvard (f, RWLens (f, 0, 0, hole));
  centre = n / 2 + (-64:63);
  airy = RWIntensity (1, focus)(centre, centre);
  rw_save_picture (log10 (airy + 1e-4), output_dir, 'diffraction_airy_log');

  % Near field: Fresnel numbers R^2 / (lambda z) = 6, 4, 3, 2, 1, side by side.
  fresnel_numbers = [6 4 3 2 1];
  middle = n / 2 + (-128:127);
  series = [];
  for nf = fresnel_numbers
    F = RWForvard (R ^ 2 / (lambda * nf), hole);
    series = [series, RWIntensity(1, F)(middle, middle)];
  end
  rw_save_picture (series, output_dir, 'diffraction_fresnel_series');

  % Talbot carpet: a binary grating of period d, the intensity along x over two Talbot
  % lengths; the grating reappears at 2 d^2 / lambda, shifted by d / 2 halfway.
  m = 256; gsize = 0.002; d = gsize / 16;
  grating = RWMultIntensity (repmat (double (mod (0:m-1, m / 16) < m / 32), m, 1), ...
                             RWBegin (gsize, lambda, m));
  zT = 2 * d ^ 2 / lambda;
  steps = 200;
  carpet = zeros (steps + 1, m / 4);
  for k = 0:steps
    I = RWIntensity (0, RWForvard (2 * zT * k / steps, grating));
    carpet(k + 1, :) = I(m / 2, 1:m / 4);
  end
  rw_save_picture (carpet, output_dir, 'diffraction_talbot_carpet');
end
