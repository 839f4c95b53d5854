function result = study_strehl (varargin)
  % STUDY_STREHL  A tolerance study: the Strehl ratio of a round pupil with random
  % low-order aberrations (twelve Zernike terms of radial orders 2 to 4 with random
  % coefficients) against their strength, the rms wavefront error sigma in radians,
  % beside the Marechal estimate exp(-sigma^2).
  %
  %   result = study_strehl ()                        serially, in this Octave process
  %   result = study_strehl ('workers', 8)            on 8 worker processes of this machine
  %   result = study_strehl ('cluster', connections)  on the servers of a cluster (pconnect)
  %   result = study_strehl (..., 'draws', 40, 'output', folder)
  %
  % Options: 'sigma' the strengths (default 0.1:0.1:1.2), 'draws' per strength (30),
  % 'grid' the pupil's N (128), 'seed' of the coefficients (1), 'output' a folder for the
  % figure study_strehl.png; every other option ('workers', 'cluster', 'threads',
  % 'progress') goes to RWStudy, which runs the draws. The coefficients are drawn here,
  % before the sweep, so every way of running it gives the same result bit for bit.
  %
  % result.sigma  the strengths;  result.strehl  one row per strength, one column per draw;
  % result.mean, result.spread    mean and standard deviation of each row;
  % result.marechal               exp(-sigma.^2).
  if (nargin > 0 && strcmp (varargin{1}, 'task'))
    result = pupil_strehl (varargin{2:end});
    return;
  end
  [options, sweep] = study_options (struct ('sigma', 0.1:0.1:1.2, 'draws', 30, 'grid', 128, ...
                                            'seed', 1, 'output', ''), varargin);

  % Radial order n, azimuthal order m of each term, and its rms over the unit disc.
  [n, m] = deal ([2 2 2 3 3 3 3 4 4 4 4 4], [-2 0 2 -3 -1 1 3 -4 -2 0 2 4]);
  rms = 1 ./ sqrt ((n + 1) .* (1 + (m != 0)));
  % Gaussian coefficients whose phase variance over the pupil is sigma^2 on average.
  randn ('state', options.seed);
  gauss = randn (numel (options.sigma), options.draws, numel (n));
  inputs = cell (numel (options.sigma), options.draws);
  for s = 1:numel (options.sigma)
    for d = 1:options.draws
      inputs{s, d} = options.sigma(s) * squeeze (gauss(s, d, :)).' ./ rms / sqrt (numel (n));
    end
  end

  pupil = struct ('size', 0.01, 'N', options.grid, 'radius', 0.0049, 'n', n, 'm', m);
  task = @(coefficients) study_strehl ('task', pupil, coefficients);
  values = RWStudy (task, inputs, sweep{:});
  strehl = cell2mat (values);
  result = struct ('sigma', options.sigma(:), 'strehl', strehl, ...
                   'mean', mean (strehl, 2), 'spread', std (strehl, 0, 2), ...
                   'marechal', exp (-options.sigma(:) .^ 2), 'terms', [n; m]);
  if (! isempty (options.output))
    draw (result, options.output);
  end
end

function sr = pupil_strehl (pupil, coefficients)
  % The Strehl ratio of the round pupil with one draw of the aberration terms.
  F = RWBegin (pupil.size, 1e-6, pupil.N);
  F = RWCircAperture (pupil.radius, 0, 0, F);
  for j = 1:numel (coefficients)
    F = RWZernike (pupil.n(j), pupil.m(j), pupil.radius, coefficients(j), F);
  end
  sr = RWStrehl (F);
end

function draw (result, folder)
  % Every draw as a dot, the mean with its spread as error bars, and the estimate.
  h = rw_study_figure ();
  axes ('position', [0.10, 0.12, 0.86, 0.78]);
  sigma = repmat (result.sigma, 1, columns (result.strehl));
  plot (sigma(:), result.strehl(:), '.', 'color', [0.65 0.65 0.65], 'markersize', 6);
  hold on;
  errorbar (result.sigma, result.mean, result.spread, 'bo-');
  plot (result.sigma, result.marechal, 'r-', 'linewidth', 1.5);
  hold off;
  axis ([0, max(result.sigma) * 1.05, 0, 1.05]);
  grid on;
  xlabel ('rms wavefront error \sigma (rad)');
  ylabel ('Strehl ratio');
  title (sprintf ('Random Zernike aberrations, radial orders 2-4: %d draws per strength', ...
                  columns (result.strehl)));
  legend ({'each draw', 'mean \pm standard deviation', 'Marechal exp(-\sigma^2)'}, ...
          'location', 'southwest');
  legend ('boxoff');
  set (gca, 'fontsize', 8);
  rw_study_figure (h, folder, 'study_strehl', [900 560]);
end
