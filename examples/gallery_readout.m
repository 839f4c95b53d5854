function gallery_readout (output_dir)
  % Read-out and resampling: the wrapped phase of a strong lens next to its unwrapped
  % map, and a field resampled onto a new grid (shifted, turned, magnified).
  F = RWLens (2, 0, 0, RWBegin (0.01, 1e-6, 256));
  wrapped = RWPhase (F);
  unwrapped = RWPhaseUnwrap (1, wrapped);
  scale = @(p) (p - min (p(:))) / (max (p(:)) - min (p(:)));
  rw_save_picture ([scale(wrapped), scale(unwrapped)], output_dir, 'readout_wrapped_unwrapped_phase');

  G = RWRectAperture (0.004, 0.001, 0, 0, 0, RWGaussAperture (0.003, 0, 0, 1, RWBegin (0.01, 1e-6, 128)));
  H = RWInterpol (0.01, 256, 0.001, -0.001, 30, 1.5, G);
  before = kron (RWIntensity (1, G), ones (2));   % same picture size as the new grid
  rw_save_picture ([before, RWIntensity(1, H)], output_dir, 'readout_resampled_field');
end
