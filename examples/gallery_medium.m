function gallery_medium (output_dir)
  % A Gaussian beam launched off axis into a parabolic GRIN medium swings about the axis
  % (intensity along x through the centre, one line per short RWSteps run, z downwards),
  % and the reflectance of a quarter-wave MgF2 coating on glass against wavelength,
  % computed with RWReflectMultilayer in a loop and drawn as a curve.
  n = 128; size = 2e-3; lambda = 1e-6;
  [x, y] = meshgrid (((0:n-1) - n / 2) * size / (n - 1));
  index = 1 + 1e-4 - 200 * (x .^ 2 + y .^ 2);
  F = RWGaussAperture (1.5e-4, 2.5e-4, 0, 1, RWBegin (size, lambda, n));
  period = 2 * pi / sqrt (400);
  slices = 160;
  cut = zeros (slices, n);
  for s = 1:slices
    F = RWSteps (period / 80 / 4, 4, index, F);   % two periods in all
    I = RWIntensity (0, F);
    cut(s, :) = I(n / 2 + 1, :);
  end
  rw_save_picture (cut, output_dir, 'medium_grin_swing');

  design = 5.5e-7;
  wavelengths = linspace (4e-7, 8e-7, 256);
  reflectance = zeros (1, numel (wavelengths));
  for k = 1:numel (wavelengths)
    G = RWReflectMultilayer (0, 1, 1.52, 1.38, design / (4 * 1.38), 0, ...
                             RWBegin (0.01, wavelengths(k), 8));
    reflectance(k) = abs (G(1, 1)) ^ 2;
  end
  % The curve drawn into a picture: rows are reflectance from 0 (bottom) to 5 %.
  height = 160;
  picture = zeros (height, numel (wavelengths));
  level = round ((1 - reflectance / 0.05) * (height - 1)) + 1;
  for k = 1:numel (wavelengths)
    picture(max (1, min (height, level(k))), k) = 1;
    if (k > 1)
      span = sort ([level(k - 1), level(k)]);
      picture(max (1, span(1)):min (height, span(2)), k) = 1;
    end
  end
  picture(round ((1 - 0.0126 / 0.05) * (height - 1)) + 1, 1:4:end) = 0.5;  % 1.26 % mark
  rw_save_picture (picture, output_dir, 'medium_coating_reflectance');
end
