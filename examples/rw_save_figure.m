function path = rw_save_figure (fig, output_dir, name, heading)
  % Writes a figure of rw_figure as output_dir/name.png (100 dpi), closes it and prints
  % the path. A heading, if given, is centred above all panels, which move down for it.
  if (nargin > 3)
    room = 0.93;
    for ax = findobj (fig, 'type', 'axes').'
      set (ax, 'position', get (ax, 'position') .* [1, room, 1, room]);
    end
    axes ('parent', fig, 'position', [0, 0, 1, 1], 'visible', 'off');
    text (0.5, 0.985, heading, 'horizontalalignment', 'center', 'verticalalignment', 'top', ...
          'fontsize', 12, 'fontweight', 'bold');
  end
  path = fullfile (output_dir, [name '.png']);
  print (fig, '-dpng', '-r100', path);
  close (fig);
  printf ('wrote %s\n', path);
end
