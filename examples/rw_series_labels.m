function rw_series_labels (bar, k, columns)
  % In a grid of image panels with `columns` per row, panel k keeps its y label only in
  % the first column and its colour bar's label (above the bar) only in the last, so
  % neighbours do not overlap.
  if (mod (k - 1, columns) != 0)
    ylabel (gca (), '');
  end
  if (mod (k, columns) != 0)
    title (bar, '');
  end
end
