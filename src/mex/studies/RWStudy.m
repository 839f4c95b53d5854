% RWStudy  Run a task for every element of a cell array: serially, on worker processes of
% this machine or on a cluster, with the same results bit for bit.
%
%   R = RWStudy(fn, tasks)
%   R = RWStudy(fn, tasks, 'workers', n)
%   R = RWStudy(fn, tasks, 'cluster', hosts)
%   R = RWStudy(..., 'threads', t, 'progress', false)
%   RWStudy('stop')
%
%   fn       a function handle, called as fn(tasks{k}) for every k
%   tasks    a cell array of the tasks' inputs
%   R        a cell array of the shape of tasks: R{k} = fn(tasks{k}), in task order
%            whichever worker computed it
%
%   Options (name, value; names in any case):
%   'workers'  n worker processes on this machine (at most one per core): fresh Octave
%              processes, started at the first sweep and kept for the next ones, which
%              RWStudy('stop') ends (as do a failed sweep and the end of this session).
%              They get this session's path and folder once and again only when these
%              change, so a sweep costs about 10 ms besides its tasks. Unless
%              GLIBC_TUNABLES is set, they start with glibc's allocator told to serve
%              blocks below 64 MiB from its heap and keep up to 256 MiB free there, so that
%              fields up to N = 2047 reuse memory instead of faulting fresh pages in at
%              every command. A task's own printing on a worker is not shown. Without
%              'workers' or 'cluster' the tasks run here, one after the other.
%   'cluster'  the servers of a cluster (package parallel, netcellfun): a connections
%              object from pconnect, used as it is, or a cell array of host names, which
%              RWStudy connects to (pconnect), gives the folders this session added to
%              Octave's default path (installed at the same place on every machine) and
%              closes again.
%   'connect'  with a list of hosts, the options of pconnect, for example
%              struct('use_tls', false)
%   'threads'  the threads each task's commands may use (RAYWRIGHT_THREADS). By default
%              the cores of this machine divided by n for local workers and 1 on a cluster,
%              whose servers run one worker per core; a serial sweep keeps the session's
%              setting unless 'threads' is given, and restores it afterwards. Results never
%              depend on the number of threads.
%   'progress' true (default): once a sweep has run for 2 s, a line on this session's
%              output shows the tasks done and the time left, updated in place on a
%              terminal (elsewhere, as in a log, a line of its own every 10 s); false: off.
%              On a cluster it is updated after each round of 8 tasks per server worker.
%
%   A task that fails ends the sweep with its index and its own message, for example
%   "RWStudy: task 3 of 4 failed: RWForvard: Input must be real scalar.", and on local
%   workers ends the worker processes (as does a worker that ends during the sweep:
%   "RWStudy: a worker process ended during task 5 of 31"); a server that stops during a cluster sweep ends it
%   with "RWStudy: the cluster sweep failed (a server stopped or the network broke): ...".
%   netcellfun cannot run a dead server's tasks again: start the sweep anew.
%   A result that cannot travel between processes (an object such as containers.Map)
%   fails its task with "its result cannot be sent back: ..."; a task that writes to the
%   worker's standard output (a program run by system('...') without capturing its
%   output) ends the sweep with a message that says so. The workers run in a session of
%   their own, so Ctrl-C at the prompt does not reach them; a kept worker that has ended
%   since the last sweep is replaced by a new one.
%
%   The workers receive fn as text with the values it captures: keep it a plain call of a
%   function on the workers' path, as @(lambda) my_study_task(setup, lambda). Draw random
%   numbers before the sweep and combine the results after it, in task order: then the
%   result does not depend on who computed what.
%
%   Called without arguments, RWStudy prints its usage banner. raywright.study in
%   Python runs studies the same way, serially, on processes or on a Dask cluster.
%
%   Example:
%     lambda = num2cell(linspace(450e-9, 650e-9, 8));
%     focus = @(l) RWIntensity(0, RWForvard(1, RWLens(1, 0, 0, ...
%                  RWCircAperture(1e-3, 0, 0, RWBegin(0.01, l, 256)))));
%     I = RWStudy(focus, lambda, 'workers', 4);
%     white = zeros(256);
%     for k = 1:numel(I), white = white + I{k}; end
%
%   See also RWBegin, RWForvard, netcellfun, pconnect.
function results = RWStudy (fn, tasks, varargin)
  if (nargin == 1 && ischar (fn) && strcmp (fn, 'stop'))
    rw_study_pool ('stop');
    return;
  end
  if (nargin < 2)
    printf ('%s', banner ());
    if (nargin == 1 || nargout > 0)
      error ('RWStudy expects at least two input arguments');
    end
    return;
  end
  if (! is_function_handle (fn))
    error ('RWStudy: fn must be a function handle, called as fn(tasks{k})');
  end
  if (! iscell (tasks))
    error ('RWStudy: tasks must be a cell array, one element per task');
  end
  options = parse_options (varargin);
  results = cell (size (tasks));
  if (isempty (tasks))
    return;
  end
  if (! isempty (options.cluster))
    values = on_cluster (fn, tasks(:), options);
  elseif (! isempty (options.workers))
    values = on_workers (fn, tasks(:), options);
  else
    values = serially (fn, tasks(:), options);
  end
  results(:) = values;
end

function text = banner ()
  text = ["*****************************************************\n\n", ...
          "\tRaywright for Matlab Optical Toolbox\n\n", ...
          "\tRWStudy runs a task for every element of a cell array.\n\n", ...
          "\tUSAGE:\n", ...
          "\tR = RWStudy(fn,tasks);\n", ...
          "\tR = RWStudy(fn,tasks,'workers',n);\n", ...
          "\tR = RWStudy(fn,tasks,'cluster',hosts);\n", ...
          "\tRWStudy('stop');\n\n", ...
          "\twith:\n", ...
          "\tfn    = function handle, called as fn(tasks{k})\n", ...
          "\ttasks = cell array of the tasks' inputs\n", ...
          "\tn     = number of worker processes on this machine\n", ...
          "\thosts = pconnect connections or a cell array of host names\n", ...
          "\tR     = results, R{k} = fn(tasks{k})\n", ...
          "*****************************************************\n\n"];
end

function options = parse_options (args)
  options = struct ('workers', [], 'cluster', [], 'connect', struct (), 'threads', [], ...
                    'progress', true);
  if (mod (numel (args), 2) != 0)
    error ('RWStudy: options come in pairs of a name and a value');
  end
  for k = 1:2:numel (args)
    name = args{k};
    value = args{k + 1};
    if (! ischar (name) || ! isfield (options, lower (name)))
      error ('RWStudy: unknown option (the options are workers, cluster, connect, threads, progress)');
    end
    switch (lower (name))
      case {'workers', 'threads'}
        if (! (isnumeric (value) && isreal (value) && isscalar (value) && value >= 1 ...
               && value == fix (value) && isfinite (value)))
          error ('RWStudy: ''%s'' must be a whole number of 1 or more', lower (name));
        end
        value = double (value);
      case 'cluster'
        if (! (isa (value, 'pconnections') || (iscellstr (value) && ! isempty (value))))
          error ('RWStudy: ''cluster'' must be pconnect connections or a cell array of host names');
        end
      case 'connect'
        if (! isstruct (value) || ! isscalar (value))
          error ('RWStudy: ''connect'' must be a struct of pconnect options');
        end
      case 'progress'
        if (! ((islogical (value) || isnumeric (value)) && isscalar (value) && isreal (value) ...
               && ! isnan (value)))
          error ('RWStudy: ''progress'' must be true or false');
        end
        value = logical (value);
    end
    options.(lower (name)) = value;
  end
  if (! isempty (options.workers) && ! isempty (options.cluster))
    error ('RWStudy: give either ''workers'' or ''cluster'', not both');
  end
end

function load_parallel ()
  if (exist ('fload') == 3)              % loaded already: pkg load costs 1-2 ms a sweep
    return;
  end
  try
    pkg load parallel;
  catch
    error ('RWStudy: workers and clusters need Octave''s package parallel (Debian octave-parallel, or pkg install -forge parallel)');
  end
end

function values = serially (fn, tasks, options)
  n = numel (tasks);
  values = cell (n, 1);
  progress = start_progress (n, options.progress);
  threads_before = getenv ('RAYWRIGHT_THREADS');   % '' when unset, which means the same
  unwind_protect
    for k = 1:n
      outcome = rw_study_task (fn, options.threads, k, tasks{k});
      stop_on_failure (outcome, n);
      values{k} = outcome.value;
      progress = show_progress (progress, k);
    end
  unwind_protect_cleanup
    if (! isempty (options.threads))
      if (! isempty (threads_before))
        setenv ('RAYWRIGHT_THREADS', threads_before);
      else
        unsetenv ('RAYWRIGHT_THREADS');
      end
    end
  end_unwind_protect
  end_progress (progress, n);
end

function threads = worker_threads (options)
  % Workers times threads within each machine: the cores shared out among the local
  % workers, one thread per worker on a cluster, unless the caller gave a count.
  threads = options.threads;
  if (isempty (threads) && ! isempty (options.workers))
    threads = max (1, floor (nproc () / options.workers));
  elseif (isempty (threads))
    threads = 1;
  end
end

function values = on_workers (fn, tasks, options)
  load_parallel ();
  n = numel (tasks);
  % Each outcome is gathered here as it arrives: a failed task ends the sweep at once,
  % and the progress line follows the results.
  sweep = struct ('values', {cell(n, 1)}, 'done', 0, 'total', n, ...
                  'progress', start_progress (n, options.progress));
  sweep = rw_study_pool ('sweep', min (options.workers, nproc ()), fn, ...
                         worker_threads (options), tasks, @gather, sweep);
  values = sweep.values;
  end_progress (sweep.progress, n);
end

function sweep = gather (sweep, outcome)
  stop_on_failure (outcome, sweep.total);
  sweep.values{outcome.index} = outcome.value;
  sweep.done++;
  sweep.progress = show_progress (sweep.progress, sweep.done);
end

function values = on_cluster (fn, tasks, options)
  load_parallel ();
  n = numel (tasks);
  threads = worker_threads (options);
  conns = options.cluster;
  own = ! isa (conns, 'pconnections');
  if (own)
    try
      conns = pconnect (options.cluster, options.connect);
    catch err
      error ('RWStudy: cannot connect to the cluster (%s): %s', strjoin (options.cluster, ', '), ...
             err.message);
    end
  end
  values = cell (n, 1);
  unwind_protect
    if (own)
      reval (sprintf ('addpath (%s);', strjoin (quoted (user_path ()), ', ')), conns);
    end
    guard = @(index, task) rw_study_task (fn, threads, index, task);
    progress = start_progress (n, options.progress);
    round_size = n;
    if (options.progress)
      round_size = 8 * server_workers (conns);
    end
    for first = 1:round_size:n
      index = (first:min (n, first + round_size - 1)).';
      try
        outcomes = netcellfun (conns, guard, num2cell (index), tasks(index), ...
                               'UniformOutput', false, 'VerboseLevel', 0);
      catch err
        error ('RWStudy: the cluster sweep failed (a server stopped or the network broke): %s', ...
               err.message);
      end
      for k = 1:numel (outcomes)
        stop_on_failure (outcomes{k}, n);
        values{outcomes{k}.index} = outcomes{k}.value;
      end
      progress = show_progress (progress, index(end));
    end
    end_progress (progress, n);
  unwind_protect_cleanup
    if (own)
      sclose (conns);
    end
  end_unwind_protect
end

function count = server_workers (conns)
  % The workers all servers run at once (each its local job count, or its cores).
  info = network_get_info (conns);
  info = info(! [info.local_machine]);
  jobs = [info.nlocaljobs];
  cores = [info.nproc];
  jobs(jobs == 0) = cores(jobs == 0);
  count = max (1, sum (jobs));
end

function folders = user_path ()
  % The folders this session added to Octave's default path (the toolbox, the user's own
  % functions, loaded packages), in their order.
  folders = strsplit (path (), pathsep ());
  folders = folders(! ismember (folders, [strsplit(pathdef (), pathsep ()), {'.'}]));
end

function texts = quoted (folders)
  texts = cellfun (@(f) ['''' strrep(f, '''', '''''') ''''], folders, 'UniformOutput', false);
  if (isempty (texts))
    texts = {'''.'''};
  end
end

function stop_on_failure (outcome, total)
  if (! outcome.ok)
    error (struct ('message', sprintf ('RWStudy: task %d of %d failed: %s', outcome.index, ...
                                       total, outcome.error.message), ...
                   'identifier', outcome.error.identifier));
  end
end

function progress = start_progress (total, wanted)
  progress = struct ('on', wanted && total > 1, 'total', total, 'started', tic (), ...
                     'shown', -Inf, 'width', 0, 'terminal', []);
end

function progress = show_progress (progress, done)
  % Once the sweep has run for 2 s: on a terminal a line updated in place, at most twice a
  % second; elsewhere (a log, a pipe) a line of its own every 10 s, without carriage returns.
  if (! progress.on)
    return;
  end
  elapsed = toc (progress.started);
  if (isempty (progress.terminal) && elapsed >= 2)
    progress.terminal = isguirunning () || system ('test -t 1 2>/dev/null') == 0;
  end
  if (elapsed < 2 || elapsed - progress.shown < ifelse_terminal (progress, 0.5, 10))
    return;
  end
  total = progress.total;
  line = sprintf ('RWStudy: %d/%d tasks done, %s left', done, total, ...
                  duration (elapsed / done * (total - done)));
  if (progress.terminal)
    printf ("\r%s%s", line, blanks (max (0, progress.width - numel (line))));
  else
    printf ("%s\n", line);
  end
  fflush (stdout);
  progress.shown = elapsed;
  progress.width = numel (line);
end

function value = ifelse_terminal (progress, on_terminal, elsewhere)
  value = elsewhere;
  if (progress.terminal)
    value = on_terminal;
  end
end

function end_progress (progress, total)
  % The last state, and the line ended, if a progress line was shown at all.
  if (progress.on && progress.width > 0)
    line = sprintf ('RWStudy: %d/%d tasks done in %s', total, total, ...
                    duration (toc (progress.started)));
    if (progress.terminal)
      printf ("\r%s%s\n", line, blanks (max (0, progress.width - numel (line))));
    else
      printf ("%s\n", line);
    end
    fflush (stdout);
  end
end

function text = duration (seconds)
  seconds = round (seconds);
  if (seconds < 60)
    text = sprintf ('%d s', seconds);
  elseif (seconds < 3600)
    text = sprintf ('%d min %02d s', fix (seconds / 60), mod (seconds, 60));
  else
    text = sprintf ('%d h %02d min', fix (seconds / 3600), mod (fix (seconds / 60), 60));
  end
end
