% Outputs whose samples a command writes whole are handed to it unfilled: a sample it left
% unwritten would hold whatever the memory held. A child Octave whose allocator fills new
% memory with a byte pattern (glibc's perturb tunable, which reaches mxMalloc's blocks of
% every size, mapped ones too) computes every command's valid call, on fields as given
% and complex, and a focal-plane chain at N = 1024; its results must be the bits of this
% process's.

%!test
%! mex_dir = fileparts (which ('RWForvard'));
%! helpers = fileparts (which ('rw_written_whole_results'));
%! table_dir = fileparts (which ('rw_command_table'));
%! script = [tempname() '.m'];
%! saved = [tempname() '.bin'];
%! fid = fopen (script, 'w');
%! fprintf (fid, 'addpath (''%s''); addpath (''%s''); addpath (''%s'');\n', mex_dir, helpers, table_dir);
%! fprintf (fid, 'results = rw_written_whole_results (); save (''-binary'', ''%s'', ''results'');\n', saved);
%! fclose (fid);
%! octave = fullfile (OCTAVE_HOME, 'bin', 'octave-cli');
%! [status, output] = system (sprintf (['env GLIBC_TUNABLES=glibc.malloc.perturb=165 timeout -s KILL 300 ' ...
%!                                      '%s --no-gui --norc --quiet --no-history --no-window-system %s 2>&1'], octave, script));
%! delete (script);
%! assert (status, 0, output);
%! child = load (saved).results;
%! delete (saved);
%! here = rw_written_whole_results ();
%! assert (child(:, 1), here(:, 1));
%! for k = 1:rows (here)
%!   [a, b] = deal (child{k, 2}, here{k, 2});
%!   same = numel (a) == numel (b) && all (cellfun (@(x, y) isequaln (x, y) && isreal (x) == isreal (y) ...
%!                                                 && strcmp (class (x), class (y)), a, b));
%!   assert (same, '%s: not the same bits with new memory filled with a pattern', here{k, 1});
%! end
