function state = rw_study_pool (action, varargin)
  % RW_STUDY_POOL  RWStudy's worker processes on this machine: fresh Octave processes,
  % started at the first sweep and kept for the next ones, fed over pipes.
  %
  %   state = rw_study_pool ('sweep', count, fn, threads, tasks, gathered, state)
  %       runs fn(tasks{k}) for every k on count workers and folds each outcome of
  %       rw_study_task into state = gathered(state, outcome) as it arrives; an error
  %       there (a failed task) ends the sweep and the workers
  %   rw_study_pool ('stop')
  %       ends the workers
  %
  % A worker gets the client's path and folder once and again only when they change, so a
  % sweep costs little more than sending the task function and a rehash of the path in
  % each worker (for files changed since the last sweep). Workers start with glibc's
  % allocator told to keep blocks below 64 MiB in its heap, unless the client's
  % environment has a GLIBC_TUNABLES of its own. Not meant to be called by hand.
  persistent pool;
  mlock ();                              % clear all must not lose track of the workers
  if (isempty (pool))
    pool = no_workers ();
  end
  switch (action)
    case 'stop'
      pool = stop (pool);
    case 'sweep'
      [count, fn, threads, tasks, gathered, state] = varargin{:};
      finished = false;
      unwind_protect
        [serving, pool] = usable (pool);
        kept = numel (pool) == count && all (serving);
        if (! kept)
          pool = stop (pool);
          pool = start (count);
        end
        here = place ();
        [state, pool] = sweep (pool, kept, here, fn, threads, tasks, gathered, state);
        [pool(1:min (count, numel (tasks))).place] = deal (here);
        finished = true;
      unwind_protect_cleanup
        if (! finished)
          pool = stop (pool);            % a failed or interrupted sweep leaves nothing running
        end
      end_unwind_protect
    otherwise
      error ('rw_study_pool: unknown action');
  end
end

function pool = no_workers ()
  pool = struct ('pid', {}, 'to', {}, 'from', {}, 'names', {}, 'place', {});
end

function text = place ()
  text = [pwd() "\n" path()];
end

function pool = start (count)
  binary = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
  if (! exist (binary, 'file'))
    binary = fullfile (OCTAVE_HOME (), 'bin', 'octave');
  end
  here = fileparts (mfilename ('fullpath'));
  command = sprintf ("addpath ('%s'); rw_study_worker ();", strrep (here, "'", "''"));
  arguments = {'--no-gui', '--norc', '--quiet', '--no-window-system', '--no-history', ...
               '--eval', command};
  % In a session of their own, so that the terminal's signals (Ctrl-C at the prompt, Ctrl-Z)
  % do not reach them: setsid(1) runs the worker in the forked child itself, pid unchanged.
  if (exist ('/usr/bin/setsid', 'file'))
    arguments = [{binary}, arguments];
    binary = '/usr/bin/setsid';
  end
  tunables = '';
  if (isempty (getenv ('GLIBC_TUNABLES')))
    tunables = 'glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456';
  end
  pool = no_workers ();
  fflush (stdout);                       % nothing buffered here is printed twice
  fflush (stderr);
  for w = 1:count
    [task_read, task_write] = pipe ();
    [answer_read, answer_write] = pipe ();
    pid = fork ();
    if (pid == 0)
      % The child becomes the worker and never returns into the caller's code.
      try
        dup2 (task_read, stdin);
        dup2 (answer_write, stdout);
        fclose ('all');                  % the other workers' pipes stay with the client
        if (! isempty (tunables))
          setenv ('GLIBC_TUNABLES', tunables);
        end
        history_save (false);
        exec (binary, arguments);
      catch
      end_try_catch
      __exit__ (127);
    end
    fclose (task_read);
    fclose (answer_write);
    if (pid < 0)
      fclose (task_write);
      fclose (answer_read);
      stop (pool);
      error ('RWStudy: could not start a worker process');
    end
    pool(end + 1) = struct ('pid', pid, 'to', task_write, 'from', answer_read, ...
                            'names', {{fopen(task_write), fopen(answer_read)}}, 'place', '');
  end
end

function pool = stop (pool)
  for w = 1:numel (pool)
    if (pool(w).pid > 0)                 % not reaped yet, so the pid is still the worker's
      kill (pool(w).pid, 9);             % a worker may be in the middle of a task
      waitpid (pool(w).pid);
    end
    for fid = [pool(w).to, pool(w).from]
      if (own_pipe (pool(w), fid))
        fclose (fid);
      end
    end
  end
  pool = no_workers ();
end

% A worker serves when it runs and both its pipes are still open here (fclose ('all') in
% the session closes them, and a later fopen may take their numbers).
function [yes, pool] = usable (pool)
  yes = true (size (pool));
  for w = 1:numel (pool)
    if (waitpid (pool(w).pid, WNOHANG) != 0)
      pool(w).pid = 0;                   % ended, and now reaped
    end
    yes(w) = pool(w).pid > 0 && own_pipe (pool(w), pool(w).to) && own_pipe (pool(w), pool(w).from);
  end
end

% Whether a worker has ended, told from its state without reaping it (stop () reaps it,
% and until then its pid cannot be another process's). Without /proc: not known, false.
function yes = has_ended (pid)
  yes = false;
  if (exist ('/proc/self/stat', 'file'))
    try
      stat = fileread (sprintf ('/proc/%d/stat', pid));
      state = strtrim (stat(find (stat == ')', 1, 'last') + 1:end));
      yes = isempty (state) || any (state(1) == 'ZX');
    catch
      yes = true;                          % gone altogether
    end
  end
end

function yes = own_pipe (worker, fid)
  yes = any (strcmp (fopen (fid), worker.names));
end

% here: place () of the client now, which the workers that differ from it are given.
%
% A worker holds up to two tasks, so that the next one is there when it finishes one.
% Two rules keep either side from waiting for the other for good:
% - A worker writes an answer only after the client has read its previous one: the
%   client confirms each answer it reads with exactly one message (the next task, or an
%   acknowledgement), and a worker holds a result until that message arrives. So an
%   answer never follows another into the client's stream buffer, where select could not
%   see it.
% - A second task goes to a busy worker only when its message is surely small, so that the
%   client's write never waits for a worker that is itself writing; a larger task waits
%   for a worker with nothing queued, which is reading.
% Near the end of a sweep tasks go only to workers with nothing queued, so that none
% waits behind another's queue.
%
% A kept worker that has ended since the last sweep (its end is seen only once the sweep
% writes to it) is replaced, once, and given its tasks again: it ended before it answered,
% so none of them had run to the end.
function [state, pool] = sweep (pool, kept, here, fn, threads, tasks, gathered, state)
  n = numel (tasks);
  used = min (numel (pool), n);
  queued = cell (1, used);               % the tasks each worker holds, oldest first
  answered = false (1, used);
  next = 1;
  done = 0;
  job = struct ('kind', 'job', 'fn', fn, 'threads', threads, 'confirms', false);
  whole_job = job;
  whole_job.path = path ();
  whole_job.folder = pwd ();
  for w = 1:used
    if (strcmp (pool(w).place, here))
      sent = send_if_running (pool(w), job);
    else
      sent = send_if_running (pool(w), whole_job);
    end
    if (sent)
      [queued{w}, next, sent] = give (pool(w), queued{w}, tasks, next, used, false);
    end
    if (! sent && kept)
      [pool(w), queued{w}] = replace (pool(w), whole_job, queued{w}, tasks);
      [queued{w}, next] = give (pool(w), queued{w}, tasks, next, used, false);
    elseif (! sent)
      error ('RWStudy: a worker process cannot be reached');
    end
  end
  while (done < n)
    % Only workers with tasks are watched (an idle one that ended is found by the next
    % sweep); a short wait, so that an interrupt reaches this loop.
    busy = find (! cellfun (@isempty, queued));
    [~, which] = select ([pool(busy).from], [], [], 0.5);
    for w = busy(which(:).')
      [byte, count] = fread (pool(w).from, 1, 'uint8');
      try
        if (count == 1 && byte == 1)
          outcome = fload (pool(w).from);
        end
      catch
        count = 0;
      end
      if (count == 1 && byte != 1)
        error (['RWStudy: task %d of %d wrote to the worker''s standard output, which carries ' ...
                'the answers (a program it ran, as system (''...'') runs one): capture such ' ...
                'output, as [status, text] = system (...) does'], queued{w}(1), n);
      end
      if (count != 1 && kept && ! answered(w))
        [pool(w), queued{w}] = replace (pool(w), whole_job, queued{w}, tasks);
        answered(w) = true;              % once: a second end is the task's own doing
        continue;
      end
      if (count != 1)
        error ('RWStudy: a worker process ended during task %d of %d', queued{w}(1), n);
      end
      answered(w) = true;
      queued{w}(1) = [];
      done++;
      [queued{w}, next] = give (pool(w), queued{w}, tasks, next, used, true);
      state = gathered (state, outcome);
    end
  end
end

% Sends worker its next tasks, as many as the rules above allow; `confirms` when the
% client has just read one of its answers, which the first message then confirms.
% running: false when the worker could not be written to (it has ended).
function [queued, next, running] = give (worker, queued, tasks, next, used, confirms)
  n = numel (tasks);
  running = true;
  while (next <= n && (isempty (queued) || (numel (queued) == 1 && n - next + 1 > used ...
                                            && small_message (tasks{next}))))
    queued(end + 1) = next;
    next++;
    running = send_if_running (worker, struct ('kind', 'task', 'index', queued(end), ...
                                               'task', {tasks{queued(end)}}, 'confirms', confirms));
    if (! running)
      return;
    end
    confirms = false;
  end
  if (confirms)
    send (worker, struct ('kind', 'ack', 'confirms', true));
  end
end

% A new worker in the place of one that has ended, given the job and the tasks the old
% one held.
function [worker, queued] = replace (worker, job, queued, tasks)
  stop (worker);
  worker = start (1);
  send (worker, job);
  for k = queued
    send (worker, struct ('kind', 'task', 'index', k, 'task', {tasks{k}}, 'confirms', false));
  end
end

% True for plain data of a few KiB: its message, beside one other such, fits in a pipe.
function yes = small_message (value)
  if (isnumeric (value) || islogical (value) || ischar (value))
    yes = numel (value) <= 256;
  elseif (iscell (value) || isstruct (value))
    if (isstruct (value))
      value = struct2cell (value);
    end
    yes = numel (value) <= 16 && all (cellfun (@(v) ! (iscell (v) || isstruct (v)) ...
                                                    && small_message (v), value(:)));
  else
    yes = false;                         % handles, objects: their size is not known here
  end
end

function send (worker, message)
  if (! send_if_running (worker, message))
    error ('RWStudy: a worker process cannot be reached');
  end
end

function sent = send_if_running (worker, message)
  % An ended worker is not written to: its broken pipe would make Octave print a warning.
  if (worker.pid <= 0 || has_ended (worker.pid))
    sent = false;
    return;
  end
  try
    fwrite (worker.to, 1, 'uint8');      % a message follows (the worker tells it from an end)
    fsave (worker.to, message);
    fflush (worker.to);
    sent = true;
  catch
    sent = false;
  end
end
