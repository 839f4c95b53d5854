function [options, sweep] = study_options (options, args)
  % STUDY_OPTIONS  Splits a study's name-value arguments into its own options (the fields
  % of the defaults given) and the rest, which the study passes on to RWStudy.
  sweep = {};
  for k = 1:2:numel (args)
    if (ischar (args{k}) && isfield (options, args{k}))
      options.(args{k}) = args{k + 1};
    else
      sweep(end + 1:end + 2) = args(k:min (k + 1, end));
    end
  end
end
