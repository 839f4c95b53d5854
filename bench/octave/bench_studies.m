% The broadband study (31 wavelengths, one thread per task) through RWStudy: at pupil 1024
% in this process and in one worker, with and without the allocator setting the workers
% start with; the parallel efficiency on 1, 2, 4 and 8 worker processes of this machine
% (RWStudy's pool) against one worker, at 1024 with 31 and 101 wavelengths and at 2048; the
% fixed cost of a sweep on the local pool; and on a one-machine cluster on the loopback
% (octave-pserver, netcellfun), its efficiency and its cost per task against the local pool;
% and a control whose tasks last as long but keep their fields in a core's cache.
%   octave bench_studies.m MEX_DIR
% Medians of three sweeps after a warm-up sweep that starts the workers. As root the
% cluster runs in network, host-name and pid namespaces of its own (the package's ports
% are fixed), its server as the user nobody; otherwise as this user, if the ports are free.
1;

function seconds = sweep_time (fn, repeats)
  fn ();                                   % starts the workers, loads the plug-ins
  times = zeros (1, repeats);
  for r = 1:repeats
    start = tic ();
    fn ();
    times(r) = toc (start);
  end
  seconds = median (times);
end

function seconds = with_allocator (setting, fn, repeats)
  % fn's sweep time on workers started with GLIBC_TUNABLES = setting ('' : RWStudy's own).
  RWStudy ('stop');
  if (isempty (setting)), unsetenv ('GLIBC_TUNABLES'); else, setenv ('GLIBC_TUNABLES', setting); end
  seconds = sweep_time (fn, repeats);
  RWStudy ('stop');
  unsetenv ('GLIBC_TUNABLES');
end

function [conns, stop] = loopback_cluster (mex_dir, examples, jobs)
  % One server on this machine, as an unprivileged user; stop () ends it.
  conns = []; stop = @() [];
  server = '/usr/libexec/octave-pserver';
  if (! exist (server, 'file'))
    printf ('cluster: skipped, no %s\n', server);
    return;
  end
  [~, busy] = system ('ss -ltnH "( sport = :12501 or sport = :12502 )"');
  if (! isempty (strtrim (busy)))
    printf ('cluster: skipped, the ports 12501/12502 are in use\n');
    return;
  end
  home = tempname ();
  mkdir (home);
  run_as = '';
  if (getuid () == 0)
    system (sprintf ('chown nobody "%s"', home));
    run_as = 'setpriv --reuid=nobody --regid=nogroup --clear-groups';
  end
  [~, host] = system ('hostname');
  pidfile = sprintf ('/tmp/.octave-%s.pid', strtrim (host));
  system (sprintf ('%s env HOME="%s" %s --octave-binary=%s --no-auth > /dev/null', run_as, home, ...
                   server, fullfile (OCTAVE_HOME (), 'bin', 'octave-cli')));
  for tries = 1:100
    [~, listening] = system ('ss -ltnH "sport = :12502"');
    if (exist (pidfile, 'file') && ! isempty (strtrim (listening)))
      break;
    end
    pause (0.1);
  end
  pid = str2double (fileread (pidfile));
  % The server's pid file and error logs are named by its host.
  stop = @() system (sprintf ('kill %d; sleep 0.5; rm -f "%s" /tmp/octave_error-%s*.log; rm -rf "%s"', ...
                              pid, pidfile, strtrim (host), home));
  conns = pconnect ({'localhost'}, struct ('use_tls', false));
  reval (sprintf ("addpath ('%s', '%s');", mex_dir, examples), conns);
  network_set (conns, 'nlocaljobs', jobs);
end

args = argv ();
mex_dir = make_absolute_filename (args{1});
here = fileparts (mfilename ('fullpath'));
examples = make_absolute_filename (fullfile (here, '..', '..', 'examples'));
inside = numel (args) > 1 && strcmp (args{2}, '--inside');
if (getuid () == 0 && ! inside)
  % The same benchmark in namespaces of its own, for the cluster's fixed ports.
  % (bash stays the namespace's first process and collects the server's orphans.)
  status = system (sprintf (['unshare --net --uts --pid --mount-proc --kill-child bash -c ' ...
                             '''octave --no-gui --norc --quiet --no-history --no-window-system "%s.m" "%s" --inside %d; exit $?'''], ...
                            mfilename ('fullpath'), mex_dir, getpid ()));
  exit (status);
end
if (inside)
  system (sprintf ('ip link set lo up && hostname rw-bench-%s', args{3}));
end
addpath (mex_dir, examples, fullfile (here, 'helpers'));   # bench_timed_task, bench_cached_task
pkg load parallel;

cores = nproc ();
repeats = 3;
jobs = min (8, cores);
setenv ('RAYWRIGHT_THREADS', '1');
neutral = 'glibc.malloc.perturb=0';    % a setting of one's own: RWStudy leaves the allocator alone
study = @(n, varargin) study_broadband ('grid', n, 'progress', false, 'threads', 1, varargin{:});
on_workers = @(w, n, varargin) study (n, 'workers', w, varargin{:});
printf ('broadband study, 31 wavelengths, %d cores, 1 thread per task, median of %d sweeps\n', cores, repeats);

here = sweep_time (@() study (1024), repeats);
tuned = with_allocator ('', @() on_workers (1, 1024), repeats);
plain = with_allocator (neutral, @() on_workers (1, 1024), repeats);
printf ('pupil 1024: in this process %.3f s; one worker, allocator setting %.3f s, glibc default %.3f s; this process / tuned worker %.2f, default worker / tuned worker %.2f\n', ...
        here, tuned, plain, here / tuned, plain / tuned);

% The fixed cost of a sweep: the workers are kept, and get the path only when it changes
% (parcellfun, the package's pool, sets it in every worker for every sweep).
p = path ();
start = tic (); for k = 1:5, path (p); end
path_seconds = toc (start) / 5;
one = with_allocator ('', @() RWStudy (@(k) k, {1}, 'workers', jobs, 'progress', false), 5);
parcellfun (jobs, @(k) k, num2cell (1:jobs), 'VerboseLevel', 0);
start = tic (); for k = 1:5, parcellfun (jobs, @(k) k, {1}, 'VerboseLevel', 0); end
package = toc (start) / 5;
parcellfun_set_nproc (0);
printf ('fixed cost: path (path ()) %.1f ms here; a sweep of one empty task on %d workers %.1f ms (parcellfun %.1f ms)\n', ...
        1e3 * path_seconds, jobs, 1e3 * one, 1e3 * package);

printf ('%-28s %8s | %9s %8s %10s\n', 'study', 'workers', 'time_s', 'speedup', 'efficiency');
cases = {1024, 31, ''; 1024, 31, neutral; 1024, 101, ''; 2048, 31, ''};
labels = {'pupil 1024', 'pupil 1024, glibc default', 'pupil 1024, 101 wavelengths', 'pupil 2048'};
local = struct ('workers', {}, 'seconds', {});
for c = 1:rows (cases)
  [n, count, setting] = cases{c, :};
  counts = [1 jobs];
  if (c == 1)
    counts = unique ([1 2 4 jobs]);
  end
  base = NaN;
  for w = counts
    seconds = with_allocator (setting, @() on_workers (w, n, 'wavelengths', count), repeats);
    if (w == 1)
      base = seconds;
    end
    printf ('%-28s %8d | %9.3f %8.2f %10.2f\n', labels{c}, w, seconds, base / seconds, base / seconds / w);
    if (c == 1)
      local(end + 1) = struct ('workers', w, 'seconds', seconds);
    end
  end
end

% Where the 8-worker sweep's time goes: the tasks' own time on 1 and on 8 workers (the
% same tasks slow down when 8 run at once: memory bandwidth shared by the cores), against
% the sweep's time beyond its tasks (the pool's share).
setup = struct ('size', 0.01, 'N', 1024, 'radius', 1e-3, 'focal', 1, 'window', 1.6e-3, 'points', 200);
lambda = num2cell (linspace (450e-9, 650e-9, 31));
timed = @(l) bench_timed_task (setup, l);
for w = [1 jobs]
  RWStudy ('stop');
  RWStudy (timed, lambda, 'workers', w, 'threads', 1, 'progress', false);
  sweeps = zeros (1, repeats); busy = zeros (1, repeats);
  for r = 1:repeats
    start = tic ();
    R = RWStudy (timed, lambda, 'workers', w, 'threads', 1, 'progress', false);
    sweeps(r) = toc (start);
    busy(r) = sum (cellfun (@(o) o.seconds, R));
  end
  [~, at] = min (abs (sweeps - median (sweeps)));
  if (w == 1)
    alone = busy(at) / numel (lambda);
  end
  printf ('pupil 1024 on %d workers: sweep %.3f s, a task %.1f ms (%.2f of its time on one worker), the tasks fill %.2f of the workers'' time\n', ...
          w, sweeps(at), 1e3 * busy(at) / numel (lambda), busy(at) / numel (lambda) / alone, busy(at) / (w * sweeps(at)));
end
RWStudy ('stop');

% A control: the same study's tasks on a grid of 128, each run 40 times, so that a task
% lasts about as long as at pupil 1024 but its fields stay in a core's own cache. What
% this sweep loses on 8 workers is the pool's share and the cores' shared last-level
% cache, with the memory traffic of the large fields gone.
small = setup;
small.N = 128;
cached = @(l) bench_cached_task (small, l, 40);
for w = [1 jobs]
  seconds = with_allocator ('', @() RWStudy (cached, lambda, 'workers', w, 'threads', 1, 'progress', false), repeats);
  if (w == 1)
    base = seconds;
  end
  printf ('control, pupil 128 x 40 per task, %d workers: %.3f s, efficiency %.2f\n', w, seconds, base / seconds / w);
end

% Cost per task: an empty task, 400 times, on the local pool and on the cluster, 8 workers.
tasks = num2cell (1:400);
pool = with_allocator ('', @() RWStudy (@(k) k, tasks, 'workers', jobs, 'progress', false), repeats);
[conns, stop] = loopback_cluster (mex_dir, examples, jobs);
if (! isempty (conns))
  unwind_protect
    on_cluster = @() study (1024, 'cluster', conns);
    cluster = sweep_time (on_cluster, repeats);
    remote = sweep_time (@() RWStudy (@(k) k, tasks, 'cluster', conns, 'progress', false), repeats);
    same = isequal (on_cluster (), study (1024));
  unwind_protect_cleanup
    sclose (conns);
    stop ();
  end_unwind_protect
  at = find ([local.workers] == jobs);
  printf ('cluster on the loopback, one server, %d workers, 1 thread, pupil 1024: %.3f s, efficiency %.2f against one local worker (local pool %.3f s); same result as serially, bit for bit: %d\n', ...
          jobs, cluster, local(1).seconds / cluster / jobs, local(at).seconds, same);
  printf ('cost per task (empty task, %d tasks, %d workers): local pool %.2f ms, cluster %.2f ms, ratio %.1f\n', ...
          numel (tasks), jobs, 1e3 * pool / numel (tasks), 1e3 * remote / numel (tasks), remote / pool);
else
  printf ('cost per task (empty task, %d tasks, %d workers): local pool %.2f ms\n', ...
          numel (tasks), jobs, 1e3 * pool / numel (tasks));
end
