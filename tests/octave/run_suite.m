% Runs one Octave test suite: run_suite.m SUITE MEX_DIR DATA_DIR
% Exits non-zero when any case fails or the suite holds no case; an %!xtest case that
% fails is a known failure, reported but not failing the run.
args = argv ();
[suite_dir, suite_name] = fileparts (args{1});
addpath (args{2});
addpath (args{3});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));
addpath (suite_dir);
[passed, total, known] = test (suite_name, 'quiet', stdout);
printf ('%s: %d passed, %d failed, %d known failures\n', suite_name, passed, total - passed - known, known);
exit (double (total == 0 || passed + known != total));
