% RWStudy and the studies on local worker processes: the
% same results bit for bit as the serial run, in task order, the workers' thread setting,
% a failing task's index and message on the client, the banner, bad options, the progress
% line, and the physics of both studies.

%!shared examples
%! examples = fullfile (fileparts (which ('test_parallel')), '..', '..', 'examples');
%! addpath (examples);
%! pkg load parallel;

%!function kids = worker_processes ()
%!  ## The processes this Octave has started and that still run, read from /proc (no
%!  ## program of our own joins them; ps hangs under the sanitizers' preload).
%!  kids = {};
%!  for entry = glob ('/proc/[0-9]*/stat').'
%!    try
%!      stat = fileread (entry{1});
%!    catch
%!      continue;                      # the process has just ended
%!    end
%!    after = strtrim (stat(find (stat == ')', 1, 'last') + 1:end));
%!    fields = strsplit (after, ' ');
%!    if (numel (fields) < 2)
%!      continue;                      # read while the process was being made or ended
%!    end
%!    if (str2double (fields{2}) == getpid () && ! strcmp (fields{1}, 'Z'))
%!      kids{end + 1} = stat;
%!    end
%!  end
%!endfunction

%!test
%! ## Both studies on two workers with one and with two threads each equal the serial
%! ## run bit for bit. A threaded command runs in this process first, so the workers
%! ## start after its threads exist.
%! F = RWForvard (0.5, RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256)));
%! broad = {'grid', 128, 'wavelengths', 7};
%! strehl = {'grid', 32, 'draws', 4, 'sigma', [0.2 0.8]};
%! serial = {study_broadband(broad{:}), study_strehl(strehl{:})};
%! for threads = [1 2]
%!   local = {study_broadband(broad{:}, 'workers', 2, 'threads', threads), ...
%!            study_strehl(strehl{:}, 'workers', 2, 'threads', threads)};
%!   assert (isequal (local, serial));
%! end
%! assert (isequal (RWForvard (0.5, RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256))), F));

%!test
%! ## Every worker sets RAYWRIGHT_THREADS before its task: the cores divided by the
%! ## workers by default, or the number given; a serial sweep sets it only when given,
%! ## and puts the session's value back afterwards.
%! threads = @(k) getenv ('RAYWRIGHT_THREADS');
%! seen = RWStudy (threads, num2cell (1:4), 'workers', 2);
%! assert (seen, repmat ({sprintf('%d', max (1, floor (nproc () / 2)))}, 1, 4));
%! assert (RWStudy (threads, num2cell (1:4), 'workers', 2, 'threads', 3), repmat ({'3'}, 1, 4));
%! before = getenv ('RAYWRIGHT_THREADS');
%! unwind_protect
%!   setenv ('RAYWRIGHT_THREADS', '2');
%!   assert (RWStudy (threads, {1, 2}), {'2', '2'});
%!   assert (RWStudy (threads, {1, 2}, 'threads', 5), {'5', '5'});
%!   assert (getenv ('RAYWRIGHT_THREADS'), '2');
%! unwind_protect_cleanup
%!   setenv ('RAYWRIGHT_THREADS', before);
%! end_unwind_protect

%!test
%! ## Workers start with the allocator setting unless the session has one of its own;
%! ## the session's own environment stays as it was.
%! RWStudy ('stop');
%! before = getenv ('GLIBC_TUNABLES');
%! tunables = @(k) getenv ('GLIBC_TUNABLES');
%! unwind_protect
%!   unsetenv ('GLIBC_TUNABLES');
%!   assert (RWStudy (tunables, {1, 2}, 'workers', 2), ...
%!           repmat ({'glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456'}, 1, 2));
%!   assert (getenv ('GLIBC_TUNABLES'), '');
%!   RWStudy ('stop');
%!   setenv ('GLIBC_TUNABLES', 'glibc.malloc.perturb=0');
%!   assert (RWStudy (tunables, {1, 2}, 'workers', 2), {'glibc.malloc.perturb=0', 'glibc.malloc.perturb=0'});
%!   assert (getenv ('GLIBC_TUNABLES'), 'glibc.malloc.perturb=0');
%! unwind_protect_cleanup
%!   RWStudy ('stop');
%!   if (isempty (before))
%!     unsetenv ('GLIBC_TUNABLES');
%!   else
%!     setenv ('GLIBC_TUNABLES', before);
%!   end
%! end_unwind_protect

%!test
%! ## Results come back in task order and in the shape of the tasks, whichever worker
%! ## finished first, serially and on workers alike; no tasks, no results.
%! tasks = num2cell (reshape (12:-1:1, 3, 4));
%! square = @(k) system (sprintf ('sleep %g', mod (k, 3) * 0.02)) + k ^ 2;
%! expected = num2cell (reshape ((12:-1:1) .^ 2, 3, 4));
%! assert (RWStudy (square, tasks), expected);
%! assert (RWStudy (square, tasks, 'workers', 3), expected);
%! assert (RWStudy (square, tasks(:), 'workers', 2), expected(:));
%! assert (RWStudy (@(k) k, {7}, 'workers', 2), {7});
%! ## Many short tasks, whose answers follow each other closely, and tasks and results
%! ## larger than a pipe holds: every answer is read and no side waits on the other.
%! assert (RWStudy (@(k) k, num2cell (1:300), 'workers', 3), num2cell (1:300));
%! ## Small tasks are queued on busy workers, larger ones are not; either way with
%! ## results larger than a pipe holds.
%! assert (RWStudy (@(k) k * ones (300), num2cell (1:40), 'workers', 2), ...
%!         arrayfun (@(k) k * ones (300), 1:40, 'UniformOutput', false));
%! fields = arrayfun (@(k) k * ones (300), 1:8, 'UniformOutput', false);
%! assert (RWStudy (@(x) 2 * x, fields, 'workers', 2), cellfun (@(x) 2 * x, fields, 'UniformOutput', false));
%! assert (size (RWStudy (@(k) k, cell (0, 3), 'workers', 2)), [0 3]);

%!test
%! ## A failing task ends the sweep with its index and the command's own message on the
%! ## client, serially and on workers, and no worker process stays behind. A task must
%! ## return a value.
%! RWStudy ('stop');                     # the workers the sweeps before kept
%! F = RWBegin (0.01, 1e-6, 64);
%! cases = {@(z) RWForvard (z, F), {1, 2, 'x', 4}, 'RWStudy: task 3 of 4 failed: RWForvard: Input must be real scalar.'; ...
%!          @(n) RWBegin (0.01, 1e-6, n), {64, 9, 32}, 'RWStudy: task 2 of 3 failed: RWBegin: Grid dimension must be an even number.'; ...
%!          @(r) RWStrehl (RWCircAperture (r, 0.02, 0, F)), {1, 1, 0}, 'RWStudy: task 3 of 3 failed: RWStrehl: Zero beam power'; ...
%!          @(k) assert (true), {1}, 'RWStudy: task 1 of 1 failed: assert: function called with too many outputs'};
%! for k = 1:rows (cases)
%!   for where = {{}, {'workers', 2}}
%!     try
%!       evalc ('RWStudy (cases{k, 1}, cases{k, 2}, where{1}{:});');
%!       error ('test_parallel: the sweep did not fail');
%!     catch err
%!       assert (err.message, cases{k, 3});
%!     end
%!     assert (isempty (worker_processes ()));
%!   end
%! end

%!test
%! ## The sweep ends when a failure arrives, not after every task: of twenty tasks that
%! ## each leave a file behind as they start and then take 0.3 s, the second fails at once.
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   stamp = @(k) system (sprintf ('touch %s/%d && sleep 0.3', folder, k));
%!   try
%!     RWStudy (@(k) stamp (k) + RWBegin (0.01, 1e-6, 64 + (k == 2)), num2cell (1:20), 'workers', 2);
%!     error ('test_parallel: the sweep did not fail');
%!   catch err
%!     assert (strncmp (err.message, 'RWStudy: task 2 of 20 failed: RWBegin:', 38), err.message);
%!   end
%!   assert (numel (glob (fullfile (folder, '*'))) < 20);
%!   assert (isempty (worker_processes ()));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

%!test
%! ## A worker that ends in the middle of a sweep ends the sweep with the task it ran and
%! ## stops the others; the next sweep starts fresh workers.
%! drop = @(k) k + system (sprintf ('test %d -ne 3 || kill -9 %d', k, getpid ()));
%! try
%!   RWStudy (drop, num2cell (1:6), 'workers', 2);
%!   error ('test_parallel: the sweep did not fail');
%! catch err
%!   assert (err.message, 'RWStudy: a worker process ended during task 3 of 6');
%! end
%! assert (isempty (worker_processes ()));
%! assert (RWStudy (@(k) k, {1, 2}, 'workers', 2), {1, 2});
%! RWStudy ('stop');
%! assert (isempty (worker_processes ()));

%!function [pid, session] = pid_and_session (stat)
%!  ## The process id and session id of a line of /proc/PID/stat.
%!  pid = sscanf (stat, '%d', 1);
%!  fields = strsplit (strtrim (stat(find (stat == ')', 1, 'last') + 1:end)), ' ');
%!  session = str2double (fields{4});
%!endfunction

%!test
%! ## The workers run in a session of their own (the terminal's Ctrl-C does not reach
%! ## them); a kept worker that has ended between sweeps, killed or interrupted, is
%! ## replaced and the sweep gives every result.
%! assert (RWStudy (@(k) k, num2cell (1:4), 'workers', 2, 'progress', false), num2cell (1:4));
%! [~, own] = pid_and_session (fileread ('/proc/self/stat'));
%! kids = worker_processes ();
%! assert (numel (kids), 2);
%! for k = 1:2
%!   [~, session] = pid_and_session (kids{k});
%!   assert (session != own);
%! end
%! for signal = [9 2]
%!   pid = pid_and_session (worker_processes (){1});
%!   kill (pid, signal);
%!   assert (RWStudy (@(k) 2 * k, num2cell (1:8), 'workers', 2, 'progress', false), num2cell (2:2:16));
%! end
%! RWStudy ('stop');

%!test
%! ## Tasks whose results break the pipe to the client are reported for what they did,
%! ## and no worker stays behind.
%! cases = {@(k) containers.Map(),        'RWStudy: task 1 of 3 failed: its result cannot be sent back: it holds a value of class containers.Map'
%!          @(k) {1, containers.Map()},   'RWStudy: task 1 of 3 failed: its result cannot be sent back: it holds a value of class containers.Map'
%!          @(k) system('echo x'),        'RWStudy: task 1 of 3 wrote to the worker''s standard output'};
%! for c = cases.'
%!   try
%!     RWStudy (c{1}, {1, 2, 3}, 'workers', 1, 'progress', false);
%!     error ('test_parallel: the sweep did not fail');
%!   catch err
%!     assert (strncmp (err.message, c{2}, numel (c{2})), err.message);
%!   end
%!   assert (isempty (worker_processes ()));
%! end

%!function fputs_file (name, text)
%!  fid = fopen (name, 'w');
%!  fputs (fid, text);
%!  fclose (fid);
%!endfunction

%!test
%! ## Workers kept from one sweep to the next follow the session: a function file changed
%! ## on disk, a folder added to the path, another current folder. A task's printing does
%! ## not reach the client.
%! folder = tempname ();
%! mkdir (folder);
%! here = pwd ();
%! unwind_protect
%!   write = @(name, body) fputs_file (fullfile (folder, [name '.m']), body);
%!   write ('rw_probe_a', "function y = rw_probe_a (k)\n  y = k;\nend\n");
%!   addpath (folder);
%!   assert (RWStudy (@(k) rw_probe_a (k), {1, 2}, 'workers', 2), {1, 2});
%!   pause (1.1);                       # a later modification time
%!   write ('rw_probe_a', "function y = rw_probe_a (k)\n  printf ('noise');\n  y = 10 * k;\nend\n");
%!   write ('rw_probe_b', "function y = rw_probe_b (k)\n  y = -k;\nend\n");
%!   printed = evalc ('r = RWStudy (@(k) rw_probe_a (k) + rw_probe_b (k), {1, 2}, ''workers'', 2);');
%!   assert (r, {9, 18});
%!   assert (printed, '');
%!   cd (folder);
%!   assert (RWStudy (@(k) pwd (), {1, 2}, 'workers', 2), {pwd(), pwd()});
%!   fclose ('all');                    # closes the workers' pipes too: new workers start
%!   assert (RWStudy (@(k) k, {1, 2}, 'workers', 2), {1, 2});
%!   RWStudy ('stop');
%! unwind_protect_cleanup
%!   cd (here);
%!   rmpath (folder);
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect

%!test
%! ## A bare call prints the usage banner (an independent record of its text) and
%! ## returns nothing; with one argument the banner comes before the count message.
%! banner = ["*****************************************************\n\n", ...
%!           "\tRaywright for Matlab Optical Toolbox\n\n", ...
%!           "\tRWStudy runs a task for every element of a cell array.\n\n", ...
%!           "\tUSAGE:\n", ...
%!           "\tR = RWStudy(fn,tasks);\n", ...
%!           "\tR = RWStudy(fn,tasks,'workers',n);\n", ...
%!           "\tR = RWStudy(fn,tasks,'cluster',hosts);\n", ...
%!           "\tRWStudy('stop');\n\n", ...
%!           "\twith:\n", ...
%!           "\tfn    = function handle, called as fn(tasks{k})\n", ...
%!           "\ttasks = cell array of the tasks' inputs\n", ...
%!           "\tn     = number of worker processes on this machine\n", ...
%!           "\thosts = pconnect connections or a cell array of host names\n", ...
%!           "\tR     = results, R{k} = fn(tasks{k})\n", ...
%!           "*****************************************************\n\n"];
%! has_ans = true;
%! assert (evalc ('RWStudy; has_ans = exist ("ans", "var");'), banner);
%! assert (! has_ans);
%! raised = '';
%! printed = evalc ('try, RWStudy (@(k) k); catch err, raised = err.message; end');
%! assert (printed, banner);
%! assert (raised, 'RWStudy expects at least two input arguments');

%!test
%! ## Bad arguments and options: a clear error that names the command and the problem,
%! ## before any task runs; the arguments are left as they were.
%! ran = @(k) error ('test_parallel: a task ran');
%! cases = {{'k', {1}},                          'fn must be a function handle'; ...
%!          {ran, [1 2]},                        'tasks must be a cell array'; ...
%!          {ran, {1}, 'workers'},               'options come in pairs'; ...
%!          {ran, {1}, 'everywhere', 2},         'unknown option'; ...
%!          {ran, {1}, 3, 2},                    'unknown option'; ...
%!          {ran, {1}, 'workers', 1.5},          '''workers'' must be a whole number of 1 or more'; ...
%!          {ran, {1}, 'workers', 0},            '''workers'' must be a whole number'; ...
%!          {ran, {1}, 'workers', [2 3]},        '''workers'' must be a whole number'; ...
%!          {ran, {1}, 'workers', Inf},          '''workers'' must be a whole number'; ...
%!          {ran, {1}, 'threads', -1},           '''threads'' must be a whole number'; ...
%!          {ran, {1}, 'threads', 'x'},          '''threads'' must be a whole number'; ...
%!          {ran, {1}, 'cluster', 5},            '''cluster'' must be pconnect connections or a cell array of host names'; ...
%!          {ran, {1}, 'cluster', {}},           '''cluster'' must be'; ...
%!          {ran, {1}, 'progress', 'yes'},       '''progress'' must be true or false'; ...
%!          {ran, {1}, 'progress', NaN},         '''progress'' must be true or false'; ...
%!          {ran, {1}, 'connect', 1},            '''connect'' must be a struct'; ...
%!          {ran, {1}, 'workers', 2, 'cluster', {'a'}}, 'give either ''workers'' or ''cluster'''};
%! for k = 1:rows (cases)
%!   args = cases{k, 1};
%!   keep = rw_owned_copy (args);
%!   try
%!     RWStudy (args{:});
%!     error ('test_parallel: no error for case %d', k);
%!   catch err
%!     assert (strncmp (err.message, ['RWStudy: ' cases{k, 2}], 9 + numel (cases{k, 2})), ...
%!             sprintf ('case %d: %s', k, err.message));
%!   end
%!   assert (isequaln (args, keep));
%! end

%!test
%! ## A long sweep shows the tasks done and the time left; here, where the output is not a
%! ## terminal (as in a log), as lines of their own without carriage returns, then the
%! ## last line at the end; 'progress', false shows nothing.
%! slow = @(k) system ('sleep 0.45') + k;
%! printed = evalc ('r = RWStudy (slow, num2cell (1:6));');
%! assert (r, num2cell (1:6));
%! assert (! isempty (regexp (printed, '^RWStudy: [1-6]/6 tasks done, \d+ s left\n', 'once')), printed);
%! assert (! isempty (regexp (printed, '\nRWStudy: 6/6 tasks done in \d+ s\n$', 'once')), printed);
%! assert (! any (printed == "\r"), printed);
%! printed = evalc ('r = RWStudy (slow, num2cell (1:10), ''workers'', 2, ''progress'', false);');
%! assert (r, num2cell (1:10));
%! assert (printed, '');
%! RWStudy ('stop');

%!test
%! ## The monochromatic focus has its first dark ring at 1.22 lambda f / D; white light
%! ## fills it in, and both patterns hold the same light on the window.
%! r = study_broadband ('grid', 256, 'wavelengths', 11);
%! setup = r.setup;
%! row = fix (setup.points / 2) + 1;
%! mono = r.mono(row, :) / max (r.mono(:));
%! broad = r.broad(row, :) / max (r.broad(:));
%! ring = r.x > 0 & r.x < 1.8 * 1.22 * 550e-9 * setup.focal / (2 * setup.radius);
%! [~, at] = min (mono + ! ring);
%! zero = 1.22 * r.mono_lambda * setup.focal / (2 * setup.radius);
%! assert (abs (r.x(at) - zero) < 2 * (r.x(2) - r.x(1)));
%! assert (mono(at) < 1e-3);
%! assert (broad(at) > 3e-3);
%! assert (sum (r.broad(:)) / sum (r.mono(:)), 1, 0.05);

%!test
%! ## Weak aberrations follow the Marechal estimate exp(-sigma^2) on average; strong
%! ## ones spread wide. The same seed gives the same draws, another seed others.
%! r = study_strehl ('sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64);
%! assert (abs (r.mean(1:2) - r.marechal(1:2)) < 0.01);
%! assert (r.spread(3) > 5 * r.spread(1));
%! assert (all (r.strehl(:) > 0 & r.strehl(:) <= 1));
%! again = study_strehl ('sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64);
%! other = study_strehl ('sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64, 'seed', 2);
%! assert (isequal (again, r));
%! assert (! isequal (other.strehl, r.strehl));
