function h = rw_study_figure (h, folder, name, pixels)
  % RW_STUDY_FIGURE  The headless figure of a study: h = rw_study_figure () opens one,
  % rw_study_figure (h, folder, name, [width height]) writes it as folder/name.png,
  % closes it and prints the path. Octave's own plotting through gnuplot, no display.
  if (nargin == 0)
    warning ('off', 'Octave:gnuplot-graphics');
    graphics_toolkit ('gnuplot');
    h = figure ('visible', 'off');
    return;
  end
  path = fullfile (folder, [name '.png']);
  print (h, path, '-dpng', sprintf ('-S%d,%d', pixels));
  close (h);
  printf ('wrote %s\n', path);
end
