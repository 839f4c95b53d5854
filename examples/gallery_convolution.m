function gallery_convolution (output_dir)
  % Convolution and direct integration: a Fresnel-number series of a square aperture
  % with RWFresnel, and the far-field Airy pattern of a round hole with RWForward onto
  % a wider grid (first dark ring at 1.22 lambda z / D).
  lambda = 1e-6;
  square = RWRectAperture (0.002, 0.002, 0, 0, 0, RWBegin (0.008, lambda, 256));
  series = [];
  for nf = [8 4 2 1]                       % Fresnel number a^2 / (lambda z), a = 1 mm
    F = RWFresnel (1e-6 / (lambda * nf), square);
    series = [series, RWIntensity(1, F)(65:192, 65:192)];
  end
  rw_save_picture (series, output_dir, 'convolution_fresnel_series');

  D = 0.001; z = 2;
  hole = RWCircAperture (D / 2, 0, 0, RWBegin (0.004, lambda, 128));
  far = RWForward (z, 0.02, 200, hole);    % a 20 mm grid: first ring at 2.44 mm
  rw_save_picture (log10 (RWIntensity (1, far) + 1e-4), output_dir, 'convolution_far_field_airy');
end
