function outcome = rw_study_guard (task, threads, input)
  % RW_STUDY_GUARD  One task of rw_study_map inside a worker: sets the worker's threads,
  % runs the task and returns its value, or its error intact for the client to raise.
  % (The parallel package's own error path loses the message of a failed worker.)
  setenv ('RAYWRIGHT_THREADS', sprintf ('%d', threads));
  try
    outcome = struct ('ok', true, 'value', {task(input)}, 'error', []);
  catch err
    outcome = struct ('ok', false, 'value', [], ...
                      'error', struct ('message', err.message, 'identifier', err.identifier));
  end
end
