function results = rw_study_map (runner, task, inputs, threads)
  % RW_STUDY_MAP  Runs one task of a study for every input: serially, on the cores of this
  % machine (parcellfun) or on a cluster (netcellfun), with the same results bit for bit.
  %
  %   results = rw_study_map (runner, task, inputs)
  %   results = rw_study_map (runner, task, inputs, threads)
  %
  % results{k} = task (inputs{k}) for every k, in the order of inputs, where runner is
  %   'serial'      this Octave process, one input after the other;
  %   n (number)    n worker processes on this machine (package parallel, parcellfun);
  %   connections   the servers of a cluster (package parallel, pconnect, netcellfun).
  %
  % Workers times threads stays within the machine: every worker sets RAYWRIGHT_THREADS
  % (the threads a Raywright command may use) to `threads` before each task. By default
  % that is the cores of this machine divided by n for local workers, and 1 on a cluster,
  % whose servers run as many workers as they have cores. The serial run leaves
  % RAYWRIGHT_THREADS as it is. Results never depend on the number of threads.
  %
  % A task that fails ends the sweep with its own message (the first failing input's), and
  % the local worker processes are stopped. On a cluster the servers must have the
  % Raywright plug-ins and this folder on their path (README.md, "Studies on many cores and
  % machines").
  inputs = inputs(:);
  if (ischar (runner) && strcmp (runner, 'serial'))
    results = cell (size (inputs));
    for k = 1:numel (inputs)
      results{k} = task (inputs{k});
    end
    return;
  end
  pkg load parallel;
  if (isnumeric (runner) && isscalar (runner) && runner >= 1 && runner == fix (runner))
    if (nargin < 4)
      threads = max (1, floor (nproc () / runner));
    end
    guarded = @(input) rw_study_guard (task, threads, input);
    failed = true;
    unwind_protect
      outcomes = parcellfun (runner, guarded, inputs, 'UniformOutput', false, ...
                             'VerboseLevel', 0);
      failed = false;
    unwind_protect_cleanup
      if (failed)
        parcellfun_set_nproc (0);
      end
    end_unwind_protect
  elseif (isa (runner, 'pconnections'))
    if (nargin < 4)
      threads = 1;
    end
    guarded = @(input) rw_study_guard (task, threads, input);
    try
      outcomes = netcellfun (runner, guarded, inputs, 'UniformOutput', false, ...
                             'VerboseLevel', 0);
    catch err
      error ('rw_study_map: the cluster sweep failed (a server stopped or the network broke): %s', ...
             err.message);
    end
  else
    error ('rw_study_map: runner must be ''serial'', a number of workers or a pconnect connections object');
  end
  results = cell (size (inputs));
  for k = 1:numel (outcomes)
    outcome = outcomes{k};
    if (! outcome.ok)
      if (isnumeric (runner))
        parcellfun_set_nproc (0);   % nothing of the failed sweep stays behind
      end
      error (outcome.error);
    end
    results{k} = outcome.value;
  end
end
