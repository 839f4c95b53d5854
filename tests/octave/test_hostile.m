% Hostile input in every argument position of every built command: each call ends in a
% result or a clear error, never a crash or a hang, and never changes its inputs.

%!function kinds = hostile_values ()
%!  F = RWBegin (0.01, 1e-6, 16);
%!  corrupted = {};
%!  for slot = 1:5
%!    for v = [0, -1, NaN, Inf]
%!      G = F; G(slot, end) = v;
%!      corrupted{end + 1} = G;
%!    end
%!  end
%!  kinds = [{struct('a', 1), {1}, 'abc', true, int8(3), int32(-2), uint8(200), single(0.5), ...
%!            1 + 2i, sparse(1), [], NaN, Inf, -Inf, 1e300, -1e300, [1 2; 3 4], zeros(16), ...
%!            ones(16, 17), real(F), complex(F), single(F), sparse(F), ...
%!            rw_field(ones(5)), rw_field(ones(6)), rw_field(ones(7)), rw_field(ones(9)), ...
%!            RWBegin(0.01, 1e-6, 8), 0, -1, 5, 7, 0.5}, corrupted];
%!endfunction

%!test
%! t = rw_command_table ();
%! kinds = hostile_values ();
%! for r = t
%!   if (exist (r.name) != 3)
%!     continue;
%!   end
%!   good = rw_good_args (r.name);
%!   if (isempty (good))
%!     continue;
%!   end
%!   for pos = 1:numel (good)
%!     for k = 1:numel (kinds)
%!       args = good;
%!       args{pos} = kinds{k};
%!       keep = rw_owned_copy (args);
%!       out = cell (1, r.outputs);
%!       try
%!         [out{:}] = feval (r.name, args{:});
%!       catch err
%!         assert (! isempty (rw_strip_message (err.message)), ...
%!                 sprintf ('%s: empty message, argument %d, kind %d', r.name, pos, k));
%!       end
%!       changed = find (! cellfun (@isequaln, args, keep));
%!       assert (isempty (changed), sprintf ('%s changed argument %s (kind %d in argument %d)', ...
%!                                           r.name, mat2str (changed), k, pos));
%!     end
%!   end
%! end

%!test
%! ## A call that succeeds changes none of its arguments, with its fields held as real
%! ## matrices (as RWBegin returns them) and as complex ones.
%! record = rw_command_texts ();
%! unlisted = {record(arrayfun (@(r) isempty (rw_good_args (r.name)), record)).name};
%! assert (isempty (unlisted), ['no valid call in rw_good_args: ' strjoin(unlisted, ', ')]);
%! t = rw_command_table ();
%! for r = t
%!   good = rw_good_args (r.name);
%!   if (exist (r.name) != 3 || isempty (good))
%!     continue;
%!   end
%!   is_field = @(a) isnumeric (a) && rows (a) >= 5 && columns (a) == rows (a) + 1;
%!   complex_fields = good;
%!   for k = find (cellfun (is_field, good))
%!     complex_fields{k} = complex (real (good{k}), imag (good{k}));
%!   end
%!   for args = {good, complex_fields}
%!     args = args{1};
%!     keep = rw_owned_copy (args);
%!     out = cell (1, r.outputs);
%!     [out{:}] = feval (r.name, args{:});
%!     for k = 1:numel (args)
%!       assert (isequaln (args{k}, keep{k}), sprintf ('%s changed argument %d', r.name, k));
%!     end
%!   end
%! end
