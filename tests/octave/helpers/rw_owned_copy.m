function y = rw_owned_copy (x)
  % A copy of x that owns its data, through cells and structs: `y = x` would share x's
  % buffer (copy-on-write), so a plug-in writing into its input would change both and
  % isequal (x, y) would still hold. Class, shape and sparsity are kept.
  if (iscell (x))
    y = cellfun (@rw_owned_copy, x, 'UniformOutput', false);
  elseif (isstruct (x))
    y = x;
    for k = 1:numel (x)
      for f = fieldnames (x)'
        y(k).(f{1}) = rw_owned_copy (x(k).(f{1}));
      end
    end
  elseif (islogical (x))
    y = x & true;
  elseif (ischar (x))
    y = char (double (x));
  elseif (issparse (x))
    y = x * 1;
  elseif (isnumeric (x))
    y = x + 0;   % a new buffer of the same class
  else
    y = x;       % function handles and the like hold no data a plug-in could write
  end
end
