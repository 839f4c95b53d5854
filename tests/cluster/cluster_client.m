% The client side of the cluster test (run_cluster_test.sh starts the servers):
%   cluster_client.m MEX_DIR EXAMPLES_DIR study HOST...
%     the studies on the cluster equal the serial run bit for bit, every server takes
%     part, the workers run one thread each, a failing task brings its message back;
%   cluster_client.m MEX_DIR EXAMPLES_DIR dies MARKER HOST...
%     writes MARKER when its sweep starts; the test then kills a server, and the sweep
%     must end with an error on this side, soon, without hanging.
% Exits non-zero when a check fails.
args = argv ();
[mex_dir, examples, mode] = args{1:3};
hosts = args(4:end);
if (strcmp (mode, 'dies'))
  marker = hosts{1};
  hosts = hosts(2:end);
end
pkg load parallel;
addpath (mex_dir, examples);
status = 1;
try
  conns = pconnect (hosts, struct ('use_tls', false));
  % Each server finds the plug-ins and the studies on its own path; two workers each.
  reval (sprintf ("addpath ('%s', '%s');", mex_dir, examples), conns);
  network_set (conns, 'nlocaljobs', 2);
  switch (mode)
    case 'study'
      strehl = {'grid', 32, 'draws', 6, 'sigma', [0.2 0.6 1]};
      assert (isequal (study_strehl ('cluster', conns, strehl{:}), study_strehl (strehl{:})));
      broad = {'grid', 128, 'wavelengths', 9};
      serial = study_broadband (broad{:});
      assert (isequal (study_broadband ('cluster', conns, broad{:}), serial));
      % In rounds, as with the progress line on (2 servers x 2 workers x 8 per round).
      assert (isequal (study_broadband ('cluster', conns, broad{:}, 'wavelengths', 40, ...
                                        'progress', true), ...
                       study_broadband (broad{:}, 'wavelengths', 40)));
      seen = RWStudy (@(k) {gethostname(), getenv('RAYWRIGHT_THREADS')}, ...
                      num2cell (1:4 * numel (hosts)), 'cluster', conns);
      seen = vertcat (seen{:});
      assert (numel (unique (seen(:, 1))), numel (hosts));
      assert (all (strcmp (seen(:, 2), '1')));
      F = RWBegin (0.01, 1e-6, 64);
      try
        RWStudy (@(z) RWForvard (z, F), {1, 2, 'x', 4}, 'cluster', conns);
        error ('cluster_client: the sweep did not fail');
      catch err
        assert (err.message, 'RWStudy: task 3 of 4 failed: RWForvard: Input must be real scalar.');
      end
      % The servers still serve after a failed task.
      assert (RWStudy (@(k) k + 1, {1, 2}, 'cluster', conns), {2, 3});
      sclose (conns);
      % Given host names, RWStudy connects, hands the servers this session's path, closes.
      assert (isequal (study_broadband ('cluster', hosts, 'connect', struct ('use_tls', false), ...
                                        broad{:}), serial));
      printf ('cluster study: %d servers, results equal the serial run bit for bit\n', ...
              numel (hosts));
    case 'dies'
      fclose (fopen (marker, 'w'));
      started = tic ();
      try
        RWStudy (@(k) system ('sleep 0.25') + k, num2cell (1:400), 'cluster', conns);
        error ('cluster_client: the sweep went on without the server');
      catch err
        elapsed = toc (started);
        printf ('the sweep ended after %.1f s with: %s\n', elapsed, err.message);
        assert (strncmp (err.message, 'RWStudy: the cluster sweep failed', 33));
        assert (elapsed < 60);
      end
  end
  status = 0;
catch err
  fprintf (stderr, 'cluster test failed: %s\n', err.message);
end
exit (status);
