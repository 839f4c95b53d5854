function result = study_broadband (varargin)
  % STUDY_BROADBAND  The point-spread function of a lens in white light: the Airy pattern
  % of 31 wavelengths from 450 to 650 nm summed on one common grid in the focal plane,
  % beside the monochromatic pattern at 550 nm.
  %
  %   result = study_broadband ()                        serially, in this Octave process
  %   result = study_broadband ('workers', 8)            on 8 worker processes of this machine
  %   result = study_broadband ('cluster', connections)  on the servers of a cluster (pconnect)
  %   result = study_broadband (..., 'grid', 1024, 'output', folder)
  %
  % Options: 'grid' the pupil's N (default 512), 'wavelengths' their number (31),
  % 'output' a folder for the figure study_broadband.png; every other option ('workers',
  % 'cluster', 'threads', 'progress') goes to RWStudy, which runs the wavelengths. Every
  % way of running it gives the same result bit for bit.
  %
  % result.lambda  the wavelengths (m);   result.x  focal-plane coordinates (m)
  % result.mono    intensity at 550 nm;   result.broad  the mean over the wavelengths
  % (each wavelength carries the same power through the pupil).
  if (nargin > 0 && strcmp (varargin{1}, 'task'))
    result = focal_intensity (varargin{2:end});
    return;
  end
  [options, sweep] = study_options (struct ('grid', 512, 'wavelengths', 31, 'output', ''), ...
                                    varargin);

  % A 2 mm hole before a lens of 1 m on a 10 mm grid; the focal plane is resampled on a
  % 1.6 mm window of 200 x 200 points, the same for every wavelength.
  setup = struct ('size', 0.01, 'N', options.grid, 'radius', 1e-3, 'focal', 1, ...
                  'window', 1.6e-3, 'points', 200);
  lambda = linspace (450e-9, 650e-9, options.wavelengths);
  task = @(wavelength) study_broadband ('task', setup, wavelength);
  intensities = RWStudy (task, num2cell (lambda), sweep{:});

  % The sum runs on the client in wavelength order, so every way of running it rounds alike.
  broad = zeros (setup.points);
  for k = 1:numel (intensities)
    broad = broad + intensities{k};
  end
  [~, centre] = min (abs (lambda - 550e-9));
  spacing = setup.window / (setup.points - 1);
  result = struct ('lambda', lambda, ...
                   'x', ((0:setup.points - 1) - fix (setup.points / 2)) * spacing, ...
                   'mono', intensities{centre}, 'mono_lambda', lambda(centre), ...
                   'broad', broad / numel (intensities), 'setup', setup);
  if (! isempty (options.output))
    draw (result, options.output);
  end
end

function I = focal_intensity (setup, lambda)
  % The focal intensity of one wavelength on the common window.
  N = setup.N;
  F = RWBegin (setup.size, lambda, N);
  F = RWCircAperture (setup.radius, 0, 0, F);
  F = RWLens (setup.focal, 0, 0, F);
  F = RWForvard (setup.focal, F);
  % RWInterpol places the input samples size/(N - 1) apart, the field has them size/N
  % apart: a magnification of (N - 1)/N puts every sample at its own position, and the
  % factor 1/M^2 it gives the intensity is taken back.
  M = (N - 1) / N;
  F = RWInterpol (setup.window, setup.points, 0, 0, 0, M, F);
  I = RWIntensity (0, F) * M ^ 2;
end

function draw (result, folder)
  % A profile through the centre of both patterns and their maps on a logarithmic scale
  % (the profile first: gnuplot then keeps its logarithmic axis out of the colour bars).
  h = rw_study_figure ();
  um = result.x * 1e6;
  mono = result.mono / max (result.mono(:));
  broad = result.broad / max (result.broad(:));
  floor_db = -4;
  colormap (hot (256));
  maps = {mono, sprintf('Monochromatic, %.0f nm', result.mono_lambda * 1e9); ...
          broad, sprintf('%d wavelengths, %.0f-%.0f nm', numel (result.lambda), ...
                         result.lambda(1) * 1e9, result.lambda(end) * 1e9)};
  axes ('position', [0.10, 0.08, 0.82, 0.27]);
  row = fix (numel (um) / 2) + 1;
  semilogy (um, max (mono(row, :), 1e-6), 'b-', um, max (broad(row, :), 1e-6), 'r-', ...
            'linewidth', 1.5);
  axis ([um(1) um(end) 1e-5 1e4]);    % room above the peak for the legend
  grid on;
  xlabel ('x (\mum)'); ylabel ('I / I_{max} at y = 0');
  title ('Profile through the centre');
  legend ({sprintf('%.0f nm', result.mono_lambda * 1e9), 'white light'}, 'location', 'north', 'orientation', 'horizontal');
  legend ('boxoff');
  set (gca, 'fontsize', 8);
  for k = 1:2
    axes ('position', [0.09 + 0.48 * (k - 1), 0.46, 0.32, 0.46]);
    imagesc (um, um, log10 (max (maps{k, 1}, 10 ^ floor_db)), [floor_db 0]);
    axis image; set (gca, 'ydir', 'normal');
    xlabel ('x (\mum)'); ylabel ('y (\mum)');
    title (maps{k, 2});
    c = colorbar ('eastoutside');
    ylabel (c, 'log_{10} I / I_{max}');
    set ([gca c], 'fontsize', 8);
  end
  rw_study_figure (h, folder, 'study_broadband', [960 760]);
end
