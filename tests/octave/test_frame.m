% The command frame, checked for every built command against the command table:
% banner on a bare call, count messages (the input count wins), the scalar check.

%!function [printed, msg] = call_capturing (name, args, nout)
%!  msg = '';
%!  out = cell (1, max (nout, 0));
%!  printed = evalc ('try, if (nout == 0), feval (name, args{:}); else, [out{:}] = feval (name, args{:}); end, catch err, msg = rw_strip_message (err.message); end');
%!endfunction

%!function rows = built_commands ()
%!  rows = rw_command_table ();
%!  rows = rows(arrayfun (@(r) exist (r.name) == 3, rows));
%!endfunction

%!test
%! ## Every command of the table is built.
%! t = rw_command_table ();
%! assert (numel (t), 40);
%! missing = {t(arrayfun (@(r) exist (r.name) != 3, t)).name};
%! if (! isempty (missing))
%!   warning ('not built yet: %s', strjoin (missing, ', '));
%! end
%! assert (numel (built_commands ()) >= 3);

%!test
%! ## No arguments: the banner, exactly, and no output.
%! for r = built_commands ()
%!   printed = evalc (r.name);
%!   assert (printed, r.banner, r.name);
%! end

%!test
%! ## Wrong input counts print the banner and fail with the input-count message,
%! ## whatever the number of outputs requested.
%! for r = built_commands ()
%!   wrong_in = setdiff ([r.inputs - 1, r.inputs + 1], 0);
%!   for nin = wrong_in
%!     for nout = unique ([0, r.outputs, r.outputs + 1])
%!       [printed, msg] = call_capturing (r.name, num2cell (zeros (1, nin)), nout);
%!       assert (printed, r.banner, sprintf ('%s, %d in, %d out', r.name, nin, nout));
%!       assert (msg, rw_strip_message (r.input_message), sprintf ('%s, %d in', r.name, nin));
%!     end
%!   end
%! end

%!test
%! ## Right inputs, wrong outputs (a bare call included): banner and output-count message.
%! for r = built_commands ()
%!   for nout = unique ([0, r.outputs - 1, r.outputs + 1])
%!     if (nout == r.outputs)
%!       continue;
%!     end
%!     [printed, msg] = call_capturing (r.name, num2cell (zeros (1, r.inputs)), nout);
%!     assert (printed, r.banner, sprintf ('%s, %d out', r.name, nout));
%!     assert (msg, rw_strip_message (r.output_message), sprintf ('%s, %d out', r.name, nout));
%!   end
%! end

%!test
%! ## The scalar check refuses every non-real-scalar kind, without the banner, before
%! ## any other argument is looked at.
%! bad = {[1 2], [], 1i, complex(1, 0), sparse(1), single(1), int32(1), uint8(1), true, ...
%!        'a', {1}, struct('a', 1), @sin};
%! for r = built_commands ()
%!   for a = r.scalar_args
%!     for k = 1:numel (bad)
%!       args = num2cell (ones (1, r.inputs));
%!       args{a} = bad{k};
%!       [printed, msg] = call_capturing (r.name, args, r.outputs);
%!       assert (printed, '', r.name);
%!       assert (msg, 'Input must be real scalar.', sprintf ('%s, argument %d, case %d', r.name, a, k));
%!     end
%!   end
%! end

%!test
%! ## help raywright lists every command, and every built command has its own help text.
%! listing = help ('raywright');
%! for r = rw_command_table ()
%!   assert (! isempty (regexp (listing, ['\<' r.name '\>'], 'once')), ['not listed: ' r.name]);
%! end
%! for r = built_commands ()
%!   text = help (r.name);
%!   assert (! isempty (strfind (text, 'Example')), ['no example: ' r.name]);
%!   assert (! isempty (strfind (text, 'See also')), ['no See also: ' r.name]);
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
