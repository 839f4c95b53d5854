% The broadband study (31 wavelengths, pupil grid 2048) on 1, 2, 4, 8 and all worker
% processes of this machine (parcellfun), each with RAYWRIGHT_THREADS at the cores divided
% by the workers and at 1, and on a one-machine cluster on the loopback (octave-pserver,
% netcellfun): speed-up and parallel efficiency against one worker with one thread, and
% the cost per task of the cluster against the local pool with an empty task.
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
                             '''octave --no-gui --norc --quiet --no-window-system "%s.m" "%s" --inside %d; exit $?'''], ...
                            mfilename ('fullpath'), mex_dir, getpid ()));
  exit (status);
end
if (inside)
  system (sprintf ('ip link set lo up && hostname rw-bench-%s', args{3}));
end
addpath (mex_dir, examples);
pkg load parallel;

cores = nproc ();
repeats = 3;
grid = 2048;
study = @(runner, threads, n) study_broadband (runner, 'grid', n, 'threads', threads);
printf ('broadband study, 31 wavelengths, %d cores, median of %d sweeps\n', cores, repeats);
% The same tasks in this process itself have run up to 2.5 times slower here than in a
% worker process (see NOTES.md): the base is one worker with one thread.
setenv ('RAYWRIGHT_THREADS', '1');
here_1024 = sweep_time (@() study_broadband ('serial', 'grid', 1024), repeats);
worker_1024 = sweep_time (@() study (1, 1, 1024), repeats);
parcellfun_set_nproc (0);
printf ('pupil 1024: in this process %.3f s, in one worker %.3f s, ratio %.2f\n', ...
        here_1024, worker_1024, here_1024 / worker_1024);
base = sweep_time (@() study (1, 1, grid), repeats);
parcellfun_set_nproc (0);
printf ('pupil %d x %d, base: 1 worker, 1 thread %.3f s\n', grid, grid, base);
printf ('%8s %8s | %9s %8s %10s | %9s %8s %10s\n', 'workers', 'threads', 'time_s', ...
        'speedup', 'efficiency', 'time_1t_s', 'speedup', 'efficiency');
local = struct ('workers', {}, 'seconds', {});
for workers = unique ([1 2 4 8 cores])
  if (workers > cores)
    continue;
  end
  threads = max (1, floor (cores / workers));
  shared = sweep_time (@() study (workers, threads, grid), repeats);
  if (workers == 1)
    single = base;
  else
    single = sweep_time (@() study (workers, 1, grid), repeats);
  end
  printf ('%8d %8d | %9.3f %8.2f %10.2f | %9.3f %8.2f %10.2f\n', workers, threads, shared, ...
          base / shared, base / shared / workers, single, base / single, ...
          base / single / workers);
  local(end + 1) = struct ('workers', workers, 'seconds', single);
  parcellfun_set_nproc (0);
end

% Cost per task: an empty task, 400 times, on the local pool and on the cluster, 8 workers.
jobs = min (8, cores);
tasks = num2cell (1:400);
empty = @(runner) rw_study_map (runner, @(k) k, tasks, 1);
pool = sweep_time (@() empty (jobs), repeats);
parcellfun_set_nproc (0);
[conns, stop] = loopback_cluster (mex_dir, examples, jobs);
if (! isempty (conns))
  unwind_protect
    cluster = sweep_time (@() study (conns, 1, grid), repeats);
    remote = sweep_time (@() empty (conns), repeats);
    same = isequal (study (conns, 1, 1024), study_broadband ('serial', 'grid', 1024));
  unwind_protect_cleanup
    sclose (conns);
    stop ();
  end_unwind_protect
  at = find ([local.workers] == jobs);
  printf ('cluster on the loopback, one server, %d workers, 1 thread: %.3f s, speed-up %.2f, efficiency %.2f (local pool %.3f s); same result as serially, bit for bit (pupil 1024): %d\n', ...
          jobs, cluster, base / cluster, base / cluster / jobs, local(at).seconds, same);
  printf ('cost per task (empty task, %d tasks, %d workers): local pool %.2f ms, cluster %.2f ms, ratio %.1f\n', ...
          numel (tasks), jobs, 1e3 * pool / numel (tasks), 1e3 * remote / numel (tasks), remote / pool);
else
  printf ('cost per task (empty task, %d tasks, %d workers): local pool %.2f ms\n', ...
          numel (tasks), jobs, 1e3 * pool / numel (tasks));
end
