function args = rw_good_args (name)
  % A valid argument list for each command, the starting point of the hostile-input
  % sweep; {} for a command not listed yet.
  F = RWBegin (0.01, 1e-6, 16);
  switch (name)
    case 'RWBegin'
      args = {0.01, 1e-6, 16};
    case 'RWIntensity'
      args = {1, F};
    case 'RWPhase'
      args = {F};
    otherwise
      args = {};
  end
end
