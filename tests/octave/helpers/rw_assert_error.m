function rw_assert_error (fn, expected, nout)
  % Asserts that fn fails with exactly the message `expected` (trailing line breaks
  % aside). nout outputs are requested, 1 by default.
  if (nargin < 3)
    nout = 1;
  end
  got = rw_error_message (fn, nout);
  expected = rw_strip_message (expected);
  if (isempty (got))
    error ('rw_assert_error: expected failure "%s", but the call succeeded', expected);
  elseif (! strcmp (got, expected))
    error ('rw_assert_error: expected "%s", got "%s" from %s', expected, got, func2str (fn));
  end
end
