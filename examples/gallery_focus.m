function gallery_focus (output_dir)
  % A flat-top beam through a lens of f = 1 m, followed in spherical coordinates: the grid
  % shrinks with the converging beam, so the samples stay on the beam all the way. Two
  % pictures of the central cross-section against z (one row per plane): the approach on
  % the scaled grid (RWLensForvard), and the waist itself after RWConvert, where
  % RWForvard steps through the focus on the fine grid the beam arrived on.
  lambda = 1e-6; size = 0.02; n = 512; R = 5e-3; f = 1;
  F = RWCircAperture (R, 0, 0, RWBegin (size, lambda, n));

  % Approach: each row on its own grid, scaled by (f - z) / f; the beam keeps its width
  % in samples while diffraction rounds its edges.
  planes = linspace (0, 0.9, 161);
  approach = zeros (numel (planes), n);
  for k = 1:numel (planes)
    I = RWIntensity (1, RWLensForvard (f, planes(k), F));
    approach(k, :) = I(n / 2 + 1, :);
  end
  rw_save_picture (approach, output_dir, 'focus_approach_spherical');

  % Through the waist: 0.1 m before the focus the grid is 2 mm wide; back in normal
  % coordinates, the caustic over +-0.1 m around the focus (Airy rings at the focus).
  delta = 0.1;
  near = RWConvert (RWLensForvard (f, f - delta, F));
  steps = linspace (0, 2 * delta, 161);
  middle = n / 2 + (-128:127);
  caustic = zeros (numel (steps), numel (middle));
  for k = 1:numel (steps)
    I = RWIntensity (0, RWForvard (steps(k), near));
    caustic(k, :) = I(n / 2 + 1, middle);
  end
  rw_save_picture (sqrt (caustic / max (caustic(:))), output_dir, 'focus_through_waist');
end
