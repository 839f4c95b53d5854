function gallery_elements (output_dir)
  % Hard-edged elements and a lens on a uniform field: a rectangle turned by 30 degrees
  % beside a circular aperture, the wrapped phase of a positive lens, and a random phase screen.
  size = 0.01; lambda = 1e-6; n = 256;
  F = RWBegin (size, lambda, n);
  rectangle = RWRectAperture (0.004, 0.0015, -0.002, 0.0015, 30, F);
  circle = RWCircAperture (0.0015, 0.0025, -0.002, F);
  rw_save_picture (RWIntensity (0, rectangle) + RWIntensity (0, circle), output_dir, ...
                   'elements_rectangle_and_circle');
  lens = RWLens (2, 0.001, 0, RWCircAperture (0.0045, 0, 0, F));
  rw_save_picture (RWPhase (lens), output_dir, 'elements_lens_phase');
  % A random phase screen: the same seed gives the same screen on every machine.
  screen = RWRandomPhase (42, 6, RWBegin (0.01, 1e-6, 128));
  rw_save_picture (RWPhase (screen), output_dir, 'elements_random_phase_screen');
end
