function build_with_mex (out_dir)
  % Builds every Raywright command with the host's own mex, in MATLAB (R2018a or later,
  % interleaved complex API) or in Octave:
  %
  %   cd raywright; addpath scripts; build_with_mex ('mex')
  %   addpath mex
  %
  % FFTW3 must be installed where the compiler finds it (Debian: libfftw3-dev; on Windows
  % and macOS put fftw3.h and the library on the include and library paths).
  root = fileparts (fileparts (mfilename ('fullpath')));
  src = fullfile (root, 'src');
  if nargin < 1
    out_dir = fullfile (root, 'mex');
  end
  if ~exist (out_dir, 'dir')
    mkdir (out_dir);
  end
  groups = dir (fullfile (src, 'gateways'));
  groups = groups([groups.isdir] & ~strncmp ({groups.name}, '.', 1));
  core_dir = fullfile (src, 'core');
  includes = {'-DRW_HOST_MEX', ['-I' core_dir], ['-I' fullfile(core_dir, 'numerics')], ...
              ['-I' fullfile(src, 'gateways')], ['-I' fullfile(src, 'mex')]};
  core = [list_sources(fullfile (core_dir, 'numerics'), '*.cpp'), ...
          {fullfile(core_dir, 'command_table.cpp'), fullfile(src, 'mex', 'frame.cpp')}];
  gateways = {};
  for g = 1:numel (groups)
    routine_dir = fullfile (core_dir, 'commands', groups(g).name);
    includes{end + 1} = ['-I' routine_dir];
    core = [core, list_sources(routine_dir, '*.cpp')];
    gateways = [gateways, list_sources(fullfile (src, 'gateways', groups(g).name), 'RW*.cpp')];
  end
  in_octave = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
  for k = 1:numel (gateways)
    name = file_name (gateways{k});
    fprintf ('building %s\n', name);
    if in_octave
      mex ('-R2018a', includes{:}, gateways{k}, core{:}, '-lfftw3', '-o', fullfile (out_dir, [name '.mex']));
    else
      mex ('-R2018a', 'CXXFLAGS=$CXXFLAGS -std=c++17', includes{:}, gateways{k}, core{:}, '-lfftw3', '-outdir', out_dir);
    end
    copyfile (fullfile (fileparts (gateways{k}), [name '.m']), out_dir);
  end
  copyfile (fullfile (src, 'mex', 'Contents.m'), out_dir);
end

function files = list_sources (folder, pattern)
  listing = dir (fullfile (folder, pattern));
  files = cellfun (@(n) fullfile (folder, n), {listing.name}, 'UniformOutput', false);
end

function name = file_name (path)
  [~, name] = fileparts (path);
end
