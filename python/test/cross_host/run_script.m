% Runs the cross-host script in Octave: run_script.m SCRIPT INPUT_DIR OUTPUT_DIR MEX_DIR
% Reads the inputs Python wrote (index.txt: name rows cols complex; NAME.bin: the values
% in column-major order, (real, imaginary) pairs when complex), runs every line of the
% script, and writes every output the same way, plus the numbers it read from the script
% (literals.bin), so the two hosts can show that they ran on identical values.
args = argv ();
[script, in_dir, out_dir, mex_dir] = deal (args{1:4});
addpath (mex_dir);

vars = struct ();
index = fopen (fullfile (in_dir, 'index.txt'), 'r');
while true
  line = fgetl (index);
  if ~ischar (line), break; end
  parts = strsplit (strtrim (line));
  [name, n_rows, n_cols, is_complex] = deal (parts{1}, str2double (parts{2}), ...
                                         str2double (parts{3}), strcmp (parts{4}, '1'));
  f = fopen (fullfile (in_dir, [name '.bin']), 'r');
  data = fread (f, Inf, 'double');
  fclose (f);
  if is_complex
    data = complex (data(1:2:end), data(2:2:end));
  end
  vars.(name) = reshape (data, n_rows, n_cols);
end
fclose (index);

literals = [];
outputs = {};
lines = strsplit (fileread (script), "\n");
for k = 1:numel (lines)
  line = strtrim (lines{k});
  if isempty (line) || line(1) == '#', continue; end
  tok = regexp (line, '^(\[[^\]]*\]|\w+)\s*=\s*(\w+)\((.*)\)$', 'tokens', 'once');
  names = strsplit (regexprep (tok{1}, '[\[\]\s]', ''), ',');
  texts = strsplit (tok{3}, ',');
  in = cell (1, numel (texts));
  for j = 1:numel (texts)
    t = strtrim (texts{j});
    if isvarname (t)
      in{j} = vars.(t);
    else
      in{j} = str2double (t);
      literals(end + 1) = in{j};
    end
  end
  out = cell (1, numel (names));
  [out{:}] = feval (tok{2}, in{:});
  for j = 1:numel (names)
    vars.(names{j}) = out{j};
    outputs{end + 1} = names{j};
  end
end

index = fopen (fullfile (out_dir, 'index.txt'), 'w');
for k = 1:numel (outputs)
  x = vars.(outputs{k});
  fprintf (index, '%s %d %d %d\n', outputs{k}, rows (x), columns (x), iscomplex (x));
  f = fopen (fullfile (out_dir, [outputs{k} '.bin']), 'w');
  fwrite (f, [real(x(:)) imag(x(:))]', 'double');
  fclose (f);
end
fclose (index);
f = fopen (fullfile (out_dir, 'literals.bin'), 'w');
fwrite (f, literals, 'double');
fclose (f);
