% The command frame of every built command: the banner on a bare call, the count messages
% (the input count wins) with the banner printed before them, the scalar check. Counts,
% banners, messages and checked arguments come from the record rw_command_texts, written
% apart from the command table the plug-ins are built from; a built command the record
% does not hold is checked against the build's own table, which is all there is for it.

%!function [printed, raised] = call_capturing (name, args, nout)
%!  ## What a call prints, and the error text as the host raises it ('' on success).
%!  raised = '';
%!  out = cell (1, max (nout, 0));
%!  printed = evalc ('try, if (nout == 0), feval (name, args{:}); else, [out{:}] = feval (name, args{:}); end, catch err, raised = err.message; end');
%!endfunction

%!function text = as_raised (name, message)
%!  ## The host prefixes the command name and drops one trailing line break (its sign for
%!  ## "no traceback"); any further line breaks stay part of the text.
%!  if (! isempty (message) && message(end) == "\n")
%!    message(end) = [];
%!  end
%!  text = [name ': ' message];
%!endfunction

%!function rows = frame_rows ()
%!  ## One row per built command: the record's texts and counts where it holds the command.
%!  rows = rw_command_table ();
%!  rows = rows(arrayfun (@(r) exist (r.name) == 3, rows));
%!  record = rw_command_texts ();
%!  for k = 1:numel (rows)
%!    j = find (strcmp ({record.name}, rows(k).name));
%!    if (! isempty (j))
%!      for f = {'inputs', 'outputs', 'input_message', 'output_message', 'scalar_args', 'banner', ...
%!               'min_inputs', 'min_outputs'}
%!        if (! (isempty (record(j).(f{1})) && strncmp (f{1}, 'min_', 4)))
%!          rows(k).(f{1}) = record(j).(f{1});
%!        end
%!      end
%!    end
%!  end
%!endfunction

%!test
%! ## Every recorded command is in the table and built; the table names each command once.
%! names = {rw_command_table().name};
%! assert (numel (unique (names)), numel (names));
%! record = rw_command_texts ();
%! assert (numel (record) >= 40);
%! missing = setdiff ({record.name}, names);
%! assert (isempty (missing), ['not in the command table: ' strjoin(missing, ', ')]);
%! unbuilt = {record(arrayfun (@(r) exist (r.name) != 3, record)).name};
%! assert (isempty (unbuilt), ['not built: ' strjoin(unbuilt, ', ')]);

%!test
%! ## No arguments: the banner, exactly, and no value (not even ans).
%! for r = frame_rows ()
%!   has_ans = true;
%!   printed = evalc ([r.name '; has_ans = exist ("ans", "var");']);
%!   assert (printed, r.banner, r.name);
%!   assert (! has_ans, [r.name ' returned a value']);
%! end

%!test
%! ## Wrong input counts print the banner, once, then fail with the input-count message,
%! ## whatever the number of outputs requested.
%! for r = frame_rows ()
%!   for nin = setdiff ([1:r.inputs-1, r.inputs + 1, r.inputs + 4], [0, r.min_inputs:r.inputs])
%!     for nout = unique ([0, r.outputs, r.outputs + 1])
%!       where = sprintf ('%s, %d in, %d out', r.name, nin, nout);
%!       [printed, raised] = call_capturing (r.name, num2cell (zeros (1, nin)), nout);
%!       assert (printed, r.banner, where);
%!       assert (raised, as_raised (r.name, r.input_message), where);
%!     end
%!   end
%! end

%!test
%! ## Every count from the fewest to the most is accepted: no banner, no count message
%! ## (the call may still fail on its arguments).
%! for r = frame_rows ()
%!   for nin = max (r.min_inputs, 1):r.inputs
%!     for nout = r.min_outputs:r.outputs
%!       where = sprintf ('%s, %d in, %d out', r.name, nin, nout);
%!       [printed, raised] = call_capturing (r.name, num2cell (zeros (1, nin)), nout);
%!       assert (printed, '', where);
%!       assert (! any (strcmp (raised, {as_raised(r.name, r.input_message), as_raised(r.name, r.output_message)})), where);
%!     end
%!   end
%! end

%!test
%! ## Right inputs, wrong outputs (a bare call included where it is not accepted):
%! ## banner and output-count message.
%! for r = frame_rows ()
%!   for nout = unique ([0, r.outputs - 1, r.outputs + 1])
%!     if (nout < 0 || (nout >= r.min_outputs && nout <= r.outputs))
%!       continue;
%!     end
%!     where = sprintf ('%s, %d out', r.name, nout);
%!     [printed, raised] = call_capturing (r.name, num2cell (zeros (1, r.inputs)), nout);
%!     assert (printed, r.banner, where);
%!     assert (raised, as_raised (r.name, r.output_message), where);
%!   end
%! end

%!test
%! ## The scalar check refuses every non-real-scalar kind, without the banner, before
%! ## any other argument is looked at.
%! bad = {[1 2], [], 1i, complex(1, 0), sparse(1), single(1), int32(1), uint8(1), true, ...
%!        'a', {1}, struct('a', 1), @sin};
%! for r = frame_rows ()
%!   for a = r.scalar_args
%!     for k = 1:numel (bad)
%!       args = num2cell (ones (1, r.inputs));
%!       args{a} = bad{k};
%!       [printed, raised] = call_capturing (r.name, args, r.outputs);
%!       where = sprintf ('%s, argument %d, case %d', r.name, a, k);
%!       assert (printed, '', where);
%!       assert (raised, as_raised (r.name, 'Input must be real scalar.'), where);
%!     end
%!   end
%! end

%!test
%! ## help raywright lists every command, and every built command has its own help text.
%! listing = help ('raywright');
%! for r = rw_command_table ()
%!   assert (! isempty (regexp (listing, ['\<' r.name '\>'], 'once')), ['not listed: ' r.name]);
%! end
%! for r = frame_rows ()
%!   text = help (r.name);
%!   assert (! isempty (strfind (text, 'Example')), ['no example: ' r.name]);
%!   assert (! isempty (strfind (text, 'See also')), ['no See also: ' r.name]);
%! end

%!test
%! ## The commands written in Octave (an RW*.m beside the plug-ins with no plug-in behind
%! ## it) are listed by help raywright and documented with an example too.
%! files = dir (fullfile (fileparts (which ('RWBegin')), 'RW*.m'));
%! names = regexprep ({files.name}, '\.m$', '');
%! plain = names(cellfun (@(name) exist (name) == 2, names));
%! assert (all (ismember ({'RWShow', 'RWStudy'}, plain)));
%! listing = help ('raywright');
%! for name = plain
%!   assert (! isempty (regexp (listing, ['\<' name{1} '\>'], 'once')), ['not listed: ' name{1}]);
%!   text = help (name{1});
%!   assert (! isempty (strfind (text, 'Example')), ['no example: ' name{1}]);
%!   assert (! isempty (strfind (text, 'See also')), ['no See also: ' name{1}]);
%! end

%!test
%! ## Large outputs (4 MiB and more: fields from N = 512, real N x N matrices from
%! ## N = 725) come from memory the frame fills itself: whatever a command does not write
%! ## is still exactly 0, and what it writes is the same as on a small grid.
%! n = 726;
%! F = RWBegin (0.01, 1e-6, n);
%! F(:, 1:n) = complex (reshape (mod (0:n*n-1, 7), n, n) / 7, 0.25);
%! F(6:end, end) = 3;                   % ignored parameters, must come out 0
%! G = RWInterpol (0.02, n, 0, 0, 0, 1, F);   % twice the span: an outer ring of zeros
%! assert (G(:, end), [0.02; 1e-6; n; 0; 0; zeros(n - 5, 1)]);
%! inside = abs ((0:n-1) - floor (n / 2)) * 0.02 / (n - 1) < 0.005 * (1 - 1e-9);
%! assert (all (all (G(! inside, 1:n) == 0)) && all (all (G(inside, ! inside) == 0)));
%! assert (any (G(inside, inside)(:) != 0));
%! H = RWCircAperture (0.003, 0, 0, F);
%! assert (H(:, end), [0.01; 1e-6; n; 0; 0; zeros(n - 5, 1)]);
%! I = RWIntensity (0, F);
%! assert (I, real (F(:, 1:n)) .^ 2 + imag (F(:, 1:n)) .^ 2);
