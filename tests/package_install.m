% Installs the package archive into a temporary prefix, loads it and uses a command:
% package_install.m ARCHIVE
archive = argv (){1};
prefix = tempname ();
mkdir (prefix);
cleanup = onCleanup (@() confirm_recursive_rmdir (false) || rmdir (prefix, 's'));
pkg ('prefix', prefix, prefix);
pkg ('local_list', fullfile (prefix, 'octave_packages'));
pkg ('install', archive);
pkg ('load', 'raywright');
F = RWBegin (0.01, 1e-6, 8);
assert (size (F), [8 9]);
assert (RWIntensity (0, F), ones (8));
assert (! isempty (strfind (help ('RWBegin'), 'F = RWBegin(size, lambda, N)')));
assert (! isempty (strfind (help ('raywright'), 'RWBegin')));
t = rw_command_table ();
missing = {t(arrayfun (@(r) exist (r.name) != 3, t)).name};
assert (isempty (missing), ['not installed: ' strjoin(missing, ', ')]);
assert (exist ('RWShow'), 2);   % written in Octave, beside the plug-ins
assert (exist ('RWStudy'), 2);
% Workers find the installed commands and the helper RWStudy runs there.
assert (RWStudy (@(k) RWStrehl (RWBegin (0.01, 1e-6, 8)) + k, {1, 2}, 'workers', 2), {2, 3});
RWStudy ('stop');
pkg ('unload', 'raywright');
pkg ('uninstall', 'raywright');
printf ('package install: 1 passed, 0 failed\n');
