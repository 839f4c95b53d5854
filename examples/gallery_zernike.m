function gallery_zernike (output_dir)
  % Zernike aberration terms as phase maps, and the lowest Gauss-Hermite modes as
  % intensity pictures, each set as a grid of panels.
  n = 128;
  F = RWBegin (0.01, 1e-6, n);
  R = 0.0048;
  [X, Y] = meshgrid (((0:n-1) - n / 2) * 0.01 / n);
  inside = X .^ 2 + Y .^ 2 <= R ^ 2;

  % Rows by radial order: tilts; astigmatism and defocus; coma and trefoil;
  % spherical aberration and its neighbours. A = 1 keeps every phase unwrapped.
  % RWZernike(n, m) varies as cos(|m| theta) for m <= 0 and as sin(m theta) for m > 0.
  terms = {1, -1, 'tilt x'; 1, 1, 'tilt y'; 2, -2, 'astigmatism 0{\circ}'; 2, 0, 'defocus';
           2, 2, 'astigmatism 45{\circ}'; 3, -3, 'trefoil'; 3, -1, 'coma x'; 3, 1, 'coma y';
           3, 3, 'trefoil'; 4, -2, '2nd astigmatism'; 4, 0, 'spherical'; 4, 2, '2nd astigmatism'};
  fig = rw_figure (1240, 760);                     % panels wide enough for their titles beside the bars
  set (fig, 'colormap', [1 1 1; viridis(256)]);    % white outside the disc
  for k = 1:rows (terms)
    subplot (3, 4, k);
    [h, bar] = RWShow (RWZernike (terms{k, 1}, terms{k, 2}, R, 1, F), 'phase');
    phase = get (h, 'cdata');
    phase(! inside) = -2;              % below the scale: the map's white first entry
    set (h, 'cdata', phase);
    set (gca, 'clim', [-1 - 2 / 256, 1]);
    title (sprintf ('Z_%d^{%d} %s', terms{k, 1}, terms{k, 2}, terms{k, 3}));
    rw_series_labels (bar, k, 4);
    if (k > 4)
      title (bar, '');                 % one scale for all: its label once, clear of the titles
    end
    if (k <= 8)
      xlabel ('');
    end
  end
  rw_save_figure (fig, output_dir, 'gallery_zernike_terms', ...
                  'RWZernike terms of amplitude 1 rad on a disc of radius R = 4.8 mm (\rho = r / R)');

  % TEMnm, n down the rows (nodes across y), m along them (nodes across x).
  fig = rw_figure (900, 760);
  k = 0;
  for order_n = 0:2
    for order_m = 0:2
      k = k + 1;
      subplot (3, 3, k);
      [~, bar] = RWShow (RWGaussHermite (order_n, order_m, 1, 0.0017, F), 'crop', 0.8);
      title (sprintf ('TEM_{%d%d}', order_n, order_m));
      rw_series_labels (bar, k, 3);
      if (k <= 6)
        xlabel ('');
      end
    end
  end
  rw_save_figure (fig, output_dir, 'gallery_gauss_hermite_modes', ...
                  'RWGaussHermite modes TEM_{nm}, w_0 = 1.7 mm: n nodes across y, m across x');
end
