function rw_plot_against (x, computed, closed_form, computed_name, closed_form_name)
  % A computed curve (solid line) and its closed form (dashed) on the current axes,
  % with a legend naming both and a grid.
  plot (x, computed, '-', 'color', [0 0.45 0.74], 'displayname', computed_name);
  hold on;
  plot (x, closed_form, '--', 'color', [0.85 0.33 0.1], 'displayname', closed_form_name);
  hold off;
  grid on;
  legend ('location', 'northeast');
end
