function gallery_elements (output_dir)
  % Hard-edged elements and a lens on a uniform field: a rectangle turned by 30 degrees
  % beside a circular aperture, the wrapped phase of a positive lens, and a random phase screen.
  size = 0.01; lambda = 1e-6; n = 256;
  F = RWBegin (size, lambda, n);
  rectangle = RWRectAperture (0.004, 0.0015, -0.002, 0.0015, 30, F);
  circle = RWCircAperture (0.0015, 0.0025, -0.002, F);
  fig = rw_figure (720, 600);
  RWShow (RWBeamMix (rectangle, circle));
  title ('RWRectAperture 4 x 1.5 mm turned by 30{\circ}\nbeside RWCircAperture r = 1.5 mm');   % gnuplot breaks at \n
  rw_save_figure (fig, output_dir, 'elements_rectangle_and_circle');

  fig = rw_figure (720, 600);
  set (fig, 'colormap', [1 1 1; viridis(256)]);    % white where no light passes
  lens = RWLens (2, 0.001, 0, RWCircAperture (0.0045, 0, 0, F));
  h = RWShow (lens, 'phase');
  phase = get (h, 'cdata');
  phase(RWIntensity (0, lens) == 0) = -4;           % below the scale: the map's white entry
  set (h, 'cdata', phase);
  set (gca, 'clim', [-pi - 2 * pi / 256, pi]);
  title ('wrapped phase of a lens f = 2 m centred at x = 1 mm\nbehind a hole of r = 4.5 mm (white: no light)');   % gnuplot breaks at \n
  rw_save_figure (fig, output_dir, 'elements_lens_phase');

  % A random phase screen: the same seed gives the same screen on every machine.
  fig = rw_figure (720, 600);
  RWShow (RWRandomPhase (42, 6, RWBegin (0.01, 1e-6, 128)), 'phase');
  title ('RWRandomPhase, seed 42, spread 6 rad:\neach sample gets a phase in [-3, 3] rad');
  rw_save_figure (fig, output_dir, 'elements_random_phase_screen');
end
