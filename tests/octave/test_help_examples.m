% Every command's help example runs as printed by `help` (and shown on its page of the
% site): the lines of its Example section, in a workspace of their own, figures hidden.

%!function failure = run_example (name)
%!  text = strsplit (help (name), "\n", "collapsedelimiters", false);
%!  start = find (! cellfun (@isempty, regexp (text, '^\s*Example', 'once')), 1);
%!  failure = '';
%!  if (isempty (start))
%!    failure = [name ': no Example section'];
%!    return;
%!  end
%!  stop = start + 1;
%!  while (stop <= numel (text) && ! isempty (strtrim (text{stop})))
%!    stop += 1;
%!  end
%!  code = strjoin (text(start + 1:stop - 1), "\n");
%!  if (isempty (strtrim (code)))
%!    failure = [name ': an empty example'];
%!    return;
%!  end
%!  try
%!    evalc (code);
%!  catch err
%!    failure = sprintf ('%s: %s', name, err.message);
%!  end
%!  close all;
%!endfunction

%!test
%! warning ('off', 'Octave:gnuplot-graphics');
%! graphics_toolkit gnuplot;
%! set (0, 'defaultfigurevisible', 'off');
%! files = dir (fullfile (fileparts (which ('RWBegin')), 'RW*.m'));
%! names = regexprep ({files.name}, '\.m$', '');
%! assert (numel (names) >= 40);
%! failures = cellfun (@run_example, names, 'uniformoutput', false);
%! RWStudy ('stop');
%! failures = failures(! cellfun (@isempty, failures));
%! assert (isempty (failures), strjoin (failures, "\n"));
