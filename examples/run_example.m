% Runs an example script headless: run_example.m MEX_DIR EXAMPLE OUTPUT_DIR
% The example writes its pictures into OUTPUT_DIR and prints their paths.
args = argv ();
addpath (args{1});
addpath (fileparts (mfilename ('fullpath')));
output_dir = args{3};
if (! exist (output_dir, 'dir'))
  mkdir (output_dir);
end
feval (args{2}, output_dir);
