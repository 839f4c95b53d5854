function rw_study_worker ()
  % RW_STUDY_WORKER  The loop of one of RWStudy's worker processes on this machine: reads
  % messages from standard input, runs the tasks, answers each on standard output.
  % Started by rw_study_pool; not meant to be called by hand.
  %
  % Messages (a byte, then the message by fsave): a job (the task function, the thread count and, when
  % they changed, the client's path and folder), a task (its index and input), an
  % acknowledgement or the end. A task's own printing is captured, so that only answers
  % reach standard output; each answer is a byte and the outcome (fsave), and waits until
  % the client has confirmed the one before (rw_study_pool's sweep says why). The worker
  % ends when the client closes its pipe or goes away.
  pkg load parallel;                     % fload and fsave
  % A signal to the session's process group (an interrupt, a job's end) must not leave an
  % octave-workspace file of each worker in the user's folder.
  crash_dumps_octave_core (false);
  sighup_dumps_octave_core (false);
  sigterm_dumps_octave_core (false);
  fn = [];
  threads = [];
  held = {};                             % a result waiting until its turn to be sent
  owed = false;                          % an answer sent that the client has not confirmed
  while (true)
    [~, count] = fread (stdin, 1, 'uint8');
    if (count != 1)
      break;                             % the client has gone
    end
    message = fload (stdin);
    if (message.confirms)
      owed = false;
    end
    if (! owed && ! isempty (held))
      answer (held{1});
      held = {};
      owed = true;
    end
    switch (message.kind)
      case 'job'
        if (isfield (message, 'path'))
          path (message.path);
          cd (message.folder);
        else
          rehash ();                     % files the user changed since the last job
        end
        fn = message.fn;
        threads = message.threads;
      case 'task'
        outcome = [];
        evalc ('outcome = rw_study_task (fn, threads, message.index, message.task);');
        if (owed)
          held = {outcome};
        else
          answer (outcome);
          owed = true;
        end
      case 'ack'
      otherwise
        break;
    end
  end
  __exit__ (0);                          % no history, no exit messages
end

% Writes one answer: a byte (the client tells it from an end), then the outcome. A result
% that fsave cannot write would leave half a message in the pipe: it is refused first.
function answer (outcome)
  what = unsendable (outcome.value);
  if (! isempty (what))
    outcome = struct ('index', outcome.index, 'ok', false, 'value', [], 'error', ...
                      struct ('message', ['its result cannot be sent back: it holds ' what ...
                                          ' (numbers, text, logicals, cells, structs and ' ...
                                          'function handles can be)'], 'identifier', ''));
  end
  fwrite (stdout, 1, 'uint8');
  try
    fsave (stdout, outcome);
  catch err
    fsave (stdout, struct ('index', outcome.index, 'ok', false, 'value', [], 'error', ...
                           struct ('message', ['its result cannot be sent back: ' err.message], ...
                                   'identifier', '')));
  end
  fflush (stdout);
end

% '' when fsave can write value, else what it cannot: an object (classdef or old-style,
% containers.Map among them), found in cells and structs too.
function what = unsendable (value)
  what = '';
  if (isobject (value) || (! (isnumeric (value) || islogical (value) || ischar (value) ...
                              || iscell (value) || isstruct (value) ...
                              || is_function_handle (value))))
    what = sprintf ('a value of class %s', class (value));
  elseif (iscell (value))
    for k = 1:numel (value)
      what = unsendable (value{k});
      if (! isempty (what))
        return;
      end
    end
  elseif (isstruct (value))
    parts = struct2cell (value);
    what = unsendable (parts(:).');
  end
end
