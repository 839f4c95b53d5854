function rw_memory_cap_run (levels)
  % Runs every command that takes work memory on a field of N = 2048 under address-space
  % caps of this process: for each level L of `levels`, the cap is its present size plus
  % L outputs of the command (16 N (N + 1) bytes). Prints one line per run,
  %   CAP <command> <level> <outcome> <retry> <input>
  % outcome: "result" (the bits of the uncapped result) or "message" (the command's
  % memory message), anything else is a fault; retry: after the cap is lifted the same
  % call gives the uncapped result ("same"), or "-" when it had not failed; input:
  % "unchanged" when the input field still equals an owned copy. Ends with "DONE".
  % Runs in a child process (prlimit on itself); the thread count is the environment's.
  N = 2048;
  F = RWLens (0.5, 0, 0, RWCircAperture (0.003, 0, 0, RWBegin (0.01, 1e-6, N)));
  index = complex (1.0001 * ones (N), -1e-6 * ones (N));
  phase = real (F(:, 1:N));
  spherical = RWLensForvard (1, 0.5, F);
  cases = {
    'RWFresnel',            1, @() RWFresnel (0.5, F)
    'RWLensFresnel',        1, @() RWLensFresnel (1, 0.5, F)
    'RWForvard',            1, @() RWForvard (0.5, F)
    'RWLensForvard',        1, @() RWLensForvard (1, 0.5, F)
    'RWFieldFFT',           1, @() RWFieldFFT (1, F)
    'RWSteps',              1, @() RWSteps (0.01, 1, index, F)
    'RWInterpol',           1, @() RWInterpol (0.012, N, 1e-4, 0, 10, 1.1, F)
    'RWForward',            1, @() RWForward (0.5, 0.012, 64, F)
    'RWSampling',           1, @() RWSampling (0.5, F)
    'RWReflectMultilayer',  1, @() RWReflectMultilayer (1, 1, 1.52, [1.38; 2.1], [1e-7; 5e-8], 0.3, F)
    'RWTransmitMultilayer', 1, @() RWTransmitMultilayer (1, 1, 1.52, [1.38; 2.1], [1e-7; 5e-8], 0.3, F)
    'RWZernike',            1, @() RWZernike (4, -2, 0.004, 1.5, F)
    'RWPhaseUnwrap',        1, @() RWPhaseUnwrap (1, phase)
    'RWConvert',            1, @() RWConvert (spherical)
    'RWNormal',             2, @() RWNormal (F)
  };
  inputs = {F, index, phase, spherical};
  owned = cellfun (@(a) a + 0, inputs, 'UniformOutput', false);
  output_bytes = 16 * N * (N + 1);
  accepted = {'Not enough memory.', 'Not enough memory for arrays of this size.'};
  for k = 1:rows (cases)
    [name, nout, call] = cases{k, :};
    reference = cell (1, nout);
    [reference{:}] = call ();
    for level = levels
      got = cell (1, nout);
      message = '';
      set_cap (vm_size () + level * output_bytes);
      try
        [got{:}] = call ();
      catch err
        message = err.message;
      end
      set_cap (-1);
      if (isempty (message))
        outcome = ifelse_text (isequal (got, reference), 'result', 'WRONG-RESULT');
        retry = '-';
      else
        text = regexprep (message, ['^' name ': '], '');
        outcome = ifelse_text (any (strcmp (text, accepted)), 'message', ['WRONG-MESSAGE:' strrep(text, ' ', '_')]);
        got = cell (1, nout);
        [got{:}] = call ();
        retry = ifelse_text (isequal (got, reference), 'same', 'DIFFERENT');
      end
      got = {};
      unchanged = all (cellfun (@isequal, inputs, owned));
      printf ('CAP %s %g %s %s %s\n', name, level, outcome, retry, ifelse_text (unchanged, 'unchanged', 'CHANGED'));
      fflush (stdout);
    end
  end
  printf ('DONE\n');
end

function bytes = vm_size ()
  status = fileread ('/proc/self/status');
  bytes = 1024 * str2double (regexp (status, 'VmSize:\s*(\d+)', 'tokens', 'once'){1});
end

function set_cap (bytes)
  % The soft address-space limit of this process; -1 lifts it.
  if (bytes < 0)
    limit = 'unlimited';
  else
    limit = sprintf ('%d', round (bytes));
  end
  [status, text] = system (sprintf ('prlimit --pid %d --as=%s:', getpid (), limit));
  if (status != 0)
    error ('prlimit failed: %s', text);
  end
end

function t = ifelse_text (condition, yes, no)
  if (condition)
    t = yes;
  else
    t = no;
  end
end
