function msg = rw_error_message (fn, nout)
  % Message raised by fn called with nout outputs (default 1), without the command-name
  % prefix the host adds and without trailing line breaks; '' when fn succeeds.
  if (nargin < 2)
    nout = 1;
  end
  msg = '';
  try
    if (nout == 0)
      fn ();
    else
      out = cell (1, nout);
      [out{:}] = fn ();
    end
  catch err
    msg = rw_strip_message (err.message);
  end
end
