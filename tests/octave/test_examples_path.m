% The examples folder on the path, as run_example.m, the studies and the benchmarks put
% it there, shadows no function of Octave or of the toolbox.

%!test
%! folder = fullfile (fileparts (which ('test_examples_path')), '..', '..', 'examples');
%! files = dir (fullfile (folder, '*.m'));
%! assert (numel (files) > 5);
%! for k = 1:numel (files)
%!   [~, name] = fileparts (files(k).name);
%!   assert (exist (name) == 0, sprintf ('examples/%s shadows %s', files(k).name, which (name)));
%! end
