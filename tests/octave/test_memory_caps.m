% Memory limits never end the session: every command with work memory, on a field of
% N = 2048, under address-space caps from "nothing fits" to "all fits", at the default
% thread count and at one thread, gives its uncapped result or its memory message, leaves
% its inputs alone, and gives the result again once the cap is lifted; the child Octave
% that runs them stays alive to the end. The table of outcomes is printed.

%!function [status, output] = run_children (script, settings)
%!  ## Runs `script` in one child Octave per RAYWRIGHT_THREADS setting ('' for the
%!  ## default), side by side; returns their exit codes and outputs.
%!  mex_dir = fileparts (which ('RWForvard'));
%!  helpers = fileparts (which ('rw_memory_cap_run'));
%!  octave = fullfile (OCTAVE_HOME, 'bin', 'octave-cli');
%!  file = [tempname() '.m'];
%!  fid = fopen (file, 'w');
%!  fprintf (fid, 'addpath (''%s''); addpath (''%s'');\n%s\n', mex_dir, helpers, script);
%!  fclose (fid);
%!  outs = cell (size (settings));
%!  jobs = '';
%!  for k = 1:numel (settings)
%!    outs{k} = [tempname() '.txt'];
%!    env = 'env -u RAYWRIGHT_THREADS';
%!    if (! isempty (settings{k}))
%!      env = ['env RAYWRIGHT_THREADS=' settings{k}];
%!    end
%!    jobs = [jobs sprintf('(%s timeout -s KILL 300 %s --no-gui --norc --quiet --no-history --no-window-system %s > %s 2>&1; echo "EXIT $?" >> %s) & ', ...
%!            env, octave, file, outs{k}, outs{k})];
%!  end
%!  system (['bash -c ''' jobs 'wait''']);
%!  status = zeros (size (settings));
%!  output = cell (size (settings));
%!  for k = 1:numel (settings)
%!    output{k} = fileread (outs{k});
%!    code = regexp (output{k}, 'EXIT (\d+)', 'tokens', 'once');
%!    status(k) = str2double (code{1});
%!    delete (outs{k});
%!  end
%!  delete (file);
%!endfunction

%!test
%! [status, rc] = system ('prlimit --version');
%! if (status != 0)
%!   printf ('SKIP: no prlimit to cap a child''s address space (%s)\n', strtrim (rc));
%!   return;
%! end
%! if (! isempty (strfind (getenv ('LD_PRELOAD'), 'asan')))
%!   printf ('SKIP: under AddressSanitizer, whose allocator keeps freed memory in quarantine\n');
%!   return;
%! end
%! levels = [0 1 2.3 6 12];
%! ## Commands whose work memory (RWForward onto 64 samples, RWPhaseUnwrap's real planes)
%! ## may fit in the address space the process holds free at the lowest cap.
%! small_work = {'RWForward', 'RWPhaseUnwrap'};
%! settings = {'', '1'};
%! [status, output] = run_children (sprintf ('rw_memory_cap_run ([%s]);', num2str (levels)), settings);
%! table = {};
%! for k = 1:numel (settings)
%!   label = settings{k};
%!   if (isempty (label))
%!     label = 'default';
%!   end
%!   assert (status(k) == 0, '%s', sprintf ('child at %s threads ended with %d:\n%s', label, status(k), output{k}));
%!   assert (! isempty (strfind (output{k}, 'DONE')), '%s', sprintf ('child at %s threads did not finish:\n%s', label, output{k}));
%!   runs = regexp (output{k}, 'CAP (\S+) (\S+) (\S+) (\S+) (\S+)', 'tokens');
%!   assert (numel (runs) >= 15 * numel (levels), '%s', output{k});
%!   for r = 1:numel (runs)
%!     [name, level, outcome, retry, input] = runs{r}{:};
%!     where = sprintf ('%s at %s threads, cap level %s', name, label, level);
%!     assert (any (strcmp (outcome, {'result', 'message'})), '%s', [where ': ' outcome]);
%!     assert (strcmp (retry, ifelse (strcmp (outcome, 'message'), 'same', '-')), '%s', [where ': retry ' retry]);
%!     assert (strcmp (input, 'unchanged'), '%s', [where ': input ' input]);
%!     if (str2double (level) == max (levels))
%!       assert (strcmp (outcome, 'result'), '%s', [where ': all fits, yet ' outcome]);
%!     elseif (str2double (level) == 0 && ! any (strcmp (name, small_work)))
%!       assert (strcmp (outcome, 'message'), '%s', [where ': nothing fits, yet ' outcome]);
%!     end
%!     table(end + 1, :) = {name, label, level, outcome};
%!   end
%! end
%! ## The table: command x thread setting x cap level (in outputs beyond the present size).
%! heads = strsplit (num2str (levels));
%! printf ('\n%-22s %-8s %s\n', 'command', 'threads', sprintf ('%-9s', heads{:}));
%! keys = unique (strcat (table(:, 1), '|', table(:, 2)), 'stable');
%! for k = 1:numel (keys)
%!   parts = strsplit (keys{k}, '|');
%!   rows = strcmp (table(:, 1), parts{1}) & strcmp (table(:, 2), parts{2});
%!   cells = table(rows, 4);
%!   printf ('%-22s %-8s %s\n', parts{1}, parts{2}, sprintf ('%-9s', cells{:}));
%! end

%!function text = ifelse (condition, yes, no)
%!  if (condition)
%!    text = yes;
%!  else
%!    text = no;
%!  end
%!endfunction
