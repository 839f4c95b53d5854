% bench_baseline_plugins (baseline_mex_dir, names)
% Copies a baseline build's plug-ins RWName.mex into a new folder as RWName_base.mex and
% puts it on the path, so that both builds' commands run side by side in one Octave.
function bench_baseline_plugins (baseline_mex_dir, names)
  base_dir = tempname ();
  mkdir (base_dir);
  for k = 1:numel (names)
    copyfile (fullfile (baseline_mex_dir, [names{k} '.mex']), fullfile (base_dir, [names{k} '_base.mex']));
  end
  addpath (base_dir);
end
