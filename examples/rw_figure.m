function fig = rw_figure (width, height)
  % An invisible figure for the gallery, width x height pixels once rw_save_figure has
  % written it, with the gallery's fonts and line widths. Drawn headless by gnuplot.
  warning ('off', 'Octave:gnuplot-graphics');
  graphics_toolkit gnuplot;
  fig = figure ('visible', 'off', 'position', [0, 0, width, height] * 72 / 100);
  set (fig, 'defaultlinelinewidth', 1.5, 'defaultaxesfontsize', 10, ...
       'defaulttextfontsize', 10, 'colormap', viridis (256));
end
