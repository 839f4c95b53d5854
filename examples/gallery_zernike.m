function gallery_zernike (output_dir)
  % Zernike aberration terms as phase maps, and the lowest Gauss-Hermite modes as
  % intensity pictures, each set tiled into one image.
  n = 128;
  F = RWBegin (0.01, 1e-6, n);
  x = ((0:n - 1) - n / 2) * 0.01 / n;
  [X, Y] = meshgrid (x);
  R = 0.0048;
  inside = X .^ 2 + Y .^ 2 <= R ^ 2;

  % Rows by radial order: tilts; astigmatism and defocus; coma and trefoil;
  % spherical aberration and its neighbours. A = 1 keeps every phase unwrapped.
  terms = {1, -1; 1, 1; 2, -2; 2, 0; 2, 2; 3, -3; 3, -1; 3, 1; 3, 3; 4, -2; 4, 0; 4, 2};
  tiles = cell (1, rows (terms));
  for k = 1:rows (terms)
    phase = RWPhase (RWZernike (terms{k, 1}, terms{k, 2}, R, 1, F));
    phase(! inside) = -1;   % the unit disc on the darkest background
    tiles{k} = phase;
  end
  rw_save_picture (tile (tiles, 4, -1), output_dir, 'gallery_zernike_terms');

  % TEMnm, n down the rows of tiles (nodes across y), m along them (nodes across x).
  tiles = {};
  for order_n = 0:2
    for order_m = 0:2
      I = RWIntensity (1, RWGaussHermite (order_n, order_m, 1, 0.0017, F));
      tiles{end + 1} = I;
    end
  end
  rw_save_picture (tile (tiles, 3, 0), output_dir, 'gallery_gauss_hermite_modes');
end

function image = tile (tiles, per_row, background)
  % Tiles of equal size in rows of per_row, separated by a 2-pixel border.
  [h, w] = size (tiles{1});
  gap = 2;
  count = numel (tiles);
  tile_rows = ceil (count / per_row);
  image = background * ones (tile_rows * (h + gap) + gap, per_row * (w + gap) + gap);
  for k = 1:count
    r = floor ((k - 1) / per_row);
    c = mod (k - 1, per_row);
    image(gap + r * (h + gap) + (1:h), gap + c * (w + gap) + (1:w)) = tiles{k};
  end
end
