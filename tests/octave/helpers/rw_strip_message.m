function msg = rw_strip_message (msg)
  % An error text as the command wrote it: the host's "RWName: " prefix and trailing
  % line breaks removed.
  msg = regexprep (msg, '^RW[A-Za-z]+: ', '');
  msg = regexprep (msg, '\n+$', '');
end
