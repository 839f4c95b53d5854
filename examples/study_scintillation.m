function result = study_scintillation (varargin)
  % STUDY_SCINTILLATION  The scintillation index of a plane wave after 2 km of turbulence
  % against the Rytov variance sigma_R^2 = 1.23 Cn2 k^(7/6) L^(11/6), over a range of Cn2:
  % each point an ensemble of paths with independent screens (RWTurbulencePath), beside
  % the Rytov line of weak turbulence, where the index equals sigma_R^2, and the
  % saturation of strong turbulence.
  %
  %   result = study_scintillation ()                        serially, in this Octave process
  %   result = study_scintillation ('workers', 8)            on 8 worker processes of this machine
  %   result = study_scintillation ('cluster', connections)  on the servers of a cluster
  %   result = study_scintillation (..., 'paths', 16, 'output', folder)
  %
  % Options: 'rytov' the sigma_R^2 of the points (default 0.02 to 2), 'paths' per point
  % (8), 'grid' N (256, 5 mm samples), 'screens' per path (10), 'seed' of the first
  % path (1), 'output' a folder for the figure study_scintillation.png; every other
  % option goes to RWStudy. Path j of point i takes the screens' seeds from
  % seed + 1000 (j - 1 + paths (i - 1)), so every way of running it gives the same
  % result bit for bit.
  %
  % result.rytov  the sigma_R^2;  result.index  one row per point, one column per path;
  % result.mean, result.spread    mean and standard error of each row; result.r0 the
  % plane-wave r0 of each point.
  if (nargin > 0 && strcmp (varargin{1}, 'task'))
    result = path_scintillation (varargin{2:end});
    return;
  end
  [options, sweep] = study_options (struct ('rytov', [0.02 0.05 0.1 0.2 0.3 0.5 1 2], 'paths', 8, ...
                                            'grid', 256, 'screens', 10, 'seed', 1, 'output', ''), varargin);
  setup = struct ('N', options.grid, 'dx', 5e-3, 'lambda', 1e-6, 'L', 2000, 'screens', options.screens);
  k = 2 * pi / setup.lambda;
  cn2 = options.rytov / (1.23 * k ^ (7/6) * setup.L ^ (11/6));
  inputs = cell (numel (cn2), options.paths);
  for i = 1:numel (cn2)
    for j = 1:options.paths
      inputs{i, j} = [cn2(i), options.seed + 1000 * (j - 1 + options.paths * (i - 1))];
    end
  end
  task = @(input) study_scintillation ('task', setup, input);
  values = RWStudy (task, inputs, sweep{:});
  index = cellfun (@(v) v(1), values);
  result = struct ('rytov', options.rytov(:), 'index', index, 'mean', mean (index, 2), ...
                   'spread', std (index, 0, 2) / sqrt (columns (index)), ...
                   'r0', cellfun (@(v) v(2), values(:, 1)), 'setup', setup);
  if (! isempty (options.output))
    draw (result, options.output);
  end
end

function out = path_scintillation (setup, input)
  % One path: the plane wave through the steps of RWTurbulencePath, and the normalised
  % variance of its intensity within a quarter of the grid.
  F = RWBegin (setup.N * setup.dx, setup.lambda, setup.N);
  [steps, P] = RWTurbulencePath (setup.L, input(1), setup.screens, input(2), Inf, 0, F);
  I = RWIntensity (0, RWSystem (steps, F));
  inner = setup.N / 2 + 1 + (-setup.N / 8:setup.N / 8);
  I = I(inner, inner);
  out = [mean(I(:) .^ 2) / mean(I(:)) ^ 2 - 1, P.r0];
end

function draw (result, folder)
  warning ('off', 'Octave:negative-data-log-axis');   # error bars reaching below 0
  h = rw_study_figure ();
  axes ('position', [0.10, 0.12, 0.86, 0.78]);
  rytov = repmat (result.rytov, 1, columns (result.index));
  loglog (rytov(:), result.index(:), '.', 'color', [0.65 0.65 0.65], 'markersize', 6);
  hold on;
  errorbar (result.rytov, result.mean, result.spread, 'bo');
  line = logspace (log10 (min (result.rytov)), log10 (max (result.rytov)), 50);
  loglog (line, line, 'r-', 'linewidth', 1.5);
  hold off;
  grid on;
  xlabel ('Rytov variance \sigma_R^2 = 1.23 C_n^2 k^{7/6} L^{11/6}');
  ylabel ('scintillation index \sigma_I^2');
  title (sprintf ('A plane wave over %g km, %d screens, %d paths per point', ...
                  result.setup.L / 1000, result.setup.screens, columns (result.index)));
  legend ({'each path', 'mean \pm standard error', 'weak turbulence: \sigma_I^2 = \sigma_R^2'}, ...
          'location', 'northwest');
  legend ('boxoff');
  set (gca, 'fontsize', 8);
  rw_study_figure (h, folder, 'study_scintillation', [900 560]);
end
