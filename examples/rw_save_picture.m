function path = rw_save_picture (values, output_dir, name)
  % Writes a real matrix as a false-colour PNG scaled to its own range, prints its path.
  values = double (values);
  lo = min (values(:));
  hi = max (values(:));
  scaled = (values - lo) / max (hi - lo, realmin);
  index = 1 + round (scaled * 255);
  % Small maps are enlarged by whole pixels, so they are not lost on a page.
  zoom = max (1, floor (384 / max (size (index))));
  index = kron (index, ones (zoom));
  path = fullfile (output_dir, [name '.png']);
  imwrite (ind2rgb (index, hot (256)), path);
  printf ('wrote %s\n', path);
end
