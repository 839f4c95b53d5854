function outcome = rw_study_task (fn, threads, index, task)
  % RW_STUDY_TASK  One task of RWStudy, run where the task runs (this process, a local
  % worker or a cluster server's worker): sets the worker's RAYWRIGHT_THREADS, runs the
  % task and returns its value, or its error intact, for RWStudy to collect on the client.
  % (The parallel package's own error path loses a failed worker's message.)
  % Not meant to be called by hand.
  if (! isempty (threads))
    setenv ('RAYWRIGHT_THREADS', sprintf ('%d', threads));
  end
  try
    value = fn (task);
    outcome = struct ('index', index, 'ok', true, 'value', {value}, 'error', []);
  catch err
    outcome = struct ('index', index, 'ok', false, 'value', [], ...
                      'error', struct ('message', err.message, 'identifier', err.identifier));
  end
end
