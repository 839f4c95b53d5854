function results = rw_written_whole_results ()
  % The outputs of every command's valid call (rw_good_args), with its fields as given
  % and as complex fields, of calls with other options, and of the elements and
  % propagators of a focal-plane task at N = 1024: rows {label, outputs}, an error's message standing for the outputs. The
  % same bits in every process, whatever memory the allocator hands out.
  results = cell (0, 2);
  for r = rw_command_table ()
    good = rw_good_args (r.name);
    if (exist (r.name) != 3 || isempty (good))
      continue;
    end
    results(end + 1, :) = {[r.name ' as given'], outputs_of(r, good)};
    results(end + 1, :) = {[r.name ' complex'], outputs_of(r, cellfun(@as_complex_field, good, 'UniformOutput', false))};
  end
  % Paths the valid calls do not take, on a complex field.
  G = as_complex_field (RWBegin (0.01, 1e-6, 16));
  options = {'RWFieldFFT', {-1, G}; 'RWLensForvard', {1, 2, G}; 'RWForward', {0.5, 0.01, 16, G};
             'RWForward', {0.5, 0.01 * 8 / 15, 9, G}; 'RWRectAperture', {0.004, 0.002, 0, 0, 0, G};
             'RWSuperGaussScreen', {0, 3, 0, 0, 0.5, G}; 'RWZernike', {24, 2, 0.004, 1.5, G};
             'RWSteps', {0.01, 0, ones(16), G}; 'RWGain', {0, 0.5, 2, G}};
  t = rw_command_table ();
  for k = 1:rows (options)
    r = t(strcmp ({t.name}, options{k, 1}));
    results(end + 1, :) = {sprintf('%s option %d', r.name, k), outputs_of(r, options{k, 2})};
  end
  F = RWBegin (0.01, 1e-6, 1024);
  A = RWCircAperture (0.003, 0.001, -0.0005, F);
  L = RWLens (0.5, 0.001, -0.0005, A);
  chain = {'RWBegin', F; 'RWCircAperture', A; 'RWLens', L; 'RWForvard', RWForvard(0.1, L);
           'RWRectScreen', RWRectScreen(0.004, 0.002, 0.001, 0, 30, L);
           'RWGaussAperture', RWGaussAperture(0.002, 0.001, 0, 0.5, L)};
  for k = 1:rows (chain)
    results(end + 1, :) = {[chain{k, 1} ' at 1024'], chain(k, 2)};
  end
end

function out = outputs_of (r, args)
  out = cell (1, r.outputs);
  try
    evalc ('[out{:}] = feval (r.name, args{:});');
  catch err
    out = {err.message};
  end
end

% A field argument (n x (n + 1), n >= 8) with complex samples of varying phase; any other
% argument as it is.
function a = as_complex_field (a)
  n = rows (a);
  if (! isnumeric (a) || ! ismatrix (a) || n < 8 || columns (a) != n + 1)
    return;
  end
  a = complex (a);
  a(:, 1:n) = a(:, 1:n) .* exp (0.3i * ((1:n)' + 2 * (1:n)));
end
