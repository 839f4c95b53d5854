% RWShow: the image holds the read-out of the field, each sample drawn at its grid
% position, the axes span the grid; non-fields and bad options get a clear error.

%!function ax = hidden_axes ()
%!  figure ('visible', 'off');
%!  ax = gca ();
%!endfunction

%!function [x, y] = drawn_position (h, r, c)
%!  ## Where the image puts its element (r, c), counted from 1.
%!  xd = get (h, 'xdata'); yd = get (h, 'ydata');
%!  [m, n] = size (get (h, 'cdata'));
%!  x = xd(1) + (c - 1) * (xd(end) - xd(1)) / max (n - 1, 1);
%!  y = yd(1) + (r - 1) * (yd(end) - yd(1)) / max (m - 1, 1);
%!endfunction

%!function F = asymmetric_field (n, size)
%!  ## No symmetry that would hide a transposed or flipped image: intensity and phase
%!  ## both vary along x and y.
%!  [c, r] = meshgrid (0:n-1);
%!  F = rw_field ((1 + r + 3 * c) .* exp (1i * (0.2 * r - 0.5 * c)), size, 1e-6);
%!endfunction

%!test
%! ## The image data are the field's read-out, sample for sample, in every mode.
%! F = asymmetric_field (16, 0.01);
%! I = RWIntensity (0, F);
%! literal_log = max (log10 (I / max (I(:))), -3);
%! cases = {{},                      I;
%!          {'intensity'},           I;
%!          {'phase'},               RWPhase(F);
%!          {'log', 'decades', 3},   literal_log};
%! hidden_axes ();
%! for k = 1:rows (cases)
%!   h = RWShow (F, cases{k, 1}{:});
%!   assert (get (h, 'type'), 'image');
%!   assert (get (h, 'cdata'), cases{k, 2}, 1e-12 * max (abs (cases{k, 2}(:))));
%! end
%! close all;

%!test
%! ## Each sample sits at x = (c - N/2) size/N, y = (r - N/2) size/N (r, c from 0, N/2 in
%! ## integer division), and the axes span the cells of the samples shown: even and odd N,
%! ## units, a crop, a spectrum (at (c - N/2)/size). Beyond a focus (size < 0) the samples
%! ## are already turned the right way round on a grid of side |size|.
%! ## A crop keeps the samples within crop * |size| / 2 of the centre.
%! ##   N    size      options              unit per metre  per sample  crop kept FFT
%! cases = {16,  0.01,   {},                  1e3,  0.01 / 16,   1,   16,  0;
%!          16,  0.01,   {'unit', 'um'},      1e6,  0.01 / 16,   1,   16,  0;
%!          9,   2e-3,   {'unit', ''},        1,    2e-3 / 9,    1,   9,   0;
%!          16,  0.01,   {'crop', 0.5},       1e3,  0.01 / 16,   0.5, 9,   0;
%!          16,  -0.004, {},                  1e3,  0.004 / 16,  1,   16,  0;
%!          9,   -0.004, {'crop', 0.5},       1e3,  0.004 / 9,   0.5, 5,   0;
%!          16,  0.01,   {'unit', 'mm'},      1e-3, 1 / 0.01,    1,   16,  1};
%! hidden_axes ();
%! for k = 1:rows (cases)
%!   [n, side, options, per_metre, step, crop, kept, spectral] = cases{k, :};
%!   for spot = [1 1; 2 n-1; n-2 3; fix(n / 2) + 1, fix(n / 2) + 2].'
%!     samples = zeros (n);
%!     samples(spot(1), spot(2)) = 1;
%!     F = rw_field (samples, side);
%!     F(5, n + 1) = spectral;
%!     h = RWShow (F, options{:});
%!     data = get (h, 'cdata');
%!     assert (isequal (size (data), [kept kept]), 'case %d: %d x %d shown', k, rows (data), columns (data));
%!     [r, c] = find (data == 1);
%!     if (isempty (r))            # the spot lies outside the crop
%!       continue;
%!     end
%!     [x, y] = drawn_position (h, r, c);
%!     expected = ([spot(2), spot(1)] - 1 - fix (n / 2)) * step * per_metre;
%!     assert (max (abs ([x, y] - expected)) < 1e-9 * step * per_metre, 'case %d: drawn at (%g, %g)', k, x, y);
%!   end
%!   cell_side = step * per_metre;
%!   centres = ((0:n-1) - fix (n / 2)) * cell_side;
%!   centres = centres(abs (centres) <= crop * n * cell_side / 2 * (1 + 1e-9));
%!   extent = [min(centres) - cell_side / 2, max(centres) + cell_side / 2];
%!   assert (max (abs ([get(gca, 'xlim'), get(gca, 'ylim')] - [extent, extent])) < 1e-9 * cell_side, 'case %d', k);
%! end
%! close all;

%!test
%! ## The full grid spans exactly |size|, whatever its sign.
%! hidden_axes ();
%! F = RWBegin (0.01, 1e-6, 64);
%! for side = [0.01, -0.01]
%!   F(1, end) = side;
%!   RWShow (F);
%!   assert (diff (get (gca, 'xlim')), 10, 1e-12);
%!   assert (diff (get (gca, 'ylim')), 10, 1e-12);
%! end
%! close all;

%!test
%! ## Beyond the focus, the right way round: a beam entering a lens f at x0 crosses the
%! ## axis in the focus and is seen at x0 (1 - z/f) at z = 1.5 f (geometric optics).
%! f = 1; z = 1.5; x0 = 2e-3;
%! F = RWGaussAperture (5e-4, x0, 0, 1, RWBegin (0.01, 1e-6, 128));
%! G = RWLensForvard (f, z, F);
%! assert (G(1, end) < 0);
%! hidden_axes ();
%! h = RWShow (G, 'unit', 'm');
%! I = get (h, 'cdata');
%! xd = get (h, 'xdata');
%! x = linspace (xd(1), xd(end), columns (I));
%! centroid = sum (I * x(:)) / sum (I(:));
%! assert (centroid, x0 * (1 - z / f), 2e-5);
%! heading = get (get (gca, 'title'), 'string');
%! assert (! isempty (strfind (strjoin (cellstr (heading), ' '), 'beyond the focus')));
%! close all;

%!test
%! ## The title names the grid, the colour bar what the colours measure, the axes their unit.
%! F = RWBegin (0.01, 5.5e-7, 32);
%! cases = {'intensity', 'intensity |F|^2';
%!          'phase',     'phase [rad]';
%!          'log',       'log_{10} (intensity / peak)'};
%! hidden_axes ();
%! for k = 1:rows (cases)
%!   heading = strjoin (cellstr (get (get (gca, 'title'), 'string')), ' ');
%!   assert (! isempty (strfind (heading, 'size 10 mm')), heading);
%!   assert (! isempty (strfind (heading, '\lambda 550 nm')), heading);
%!   assert (! isempty (strfind (heading, 'N 32')), heading);
%!   assert (! isempty (strfind (heading, cases{k, 1})), heading);
%!   [~, bar] = RWShow (F, cases{k, 1});
%!   assert (isequal (findobj (gcf, 'tag', 'colorbar'), bar));
%!   assert (get (get (bar, 'title'), 'string'), cases{k, 2});
%!   assert (get (get (gca, 'xlabel'), 'string'), 'x [mm]');
%!   assert (get (get (gca, 'ylabel'), 'string'), 'y [mm]');
%!   assert (get (gca, 'ydir'), 'normal');   # y upwards
%!   clf;
%! end
%! close all;

%!test
%! ## The field is never changed, real fields are fields, and a bare call prints nothing.
%! hidden_axes ();
%! F = RWForvard (0.5, RWCircAperture (1e-3, 0, 0, RWBegin (0.01, 1e-6, 64)));
%! keep = F + 0;
%! R = RWBegin (0.01, 1e-6, 64);
%! assert (isreal (R));
%! for what = {'intensity', 'phase', 'log'}
%!   printed = evalc ('RWShow (F, what{1}, ''crop'', 0.5); RWShow (R, what{1});');
%!   assert (printed, '');
%! end
%! assert (isequal (F, keep));
%! close all;

%!test
%! ## Non-fields are refused as the commands refuse them, naming RWShow; so are bad options.
%! F = RWBegin (0.01, 1e-6, 16);
%! wrong_n = F; wrong_n(3, end) = 15;
%! not_fields = {struct('a', 1), {F}, 'abc', [], 3, ones(16), ones(16, 18), wrong_n, ...
%!               single(F), sparse(F), int32(F), true(16, 17), complex(ones(4, 5))};
%! hidden_axes ();
%! for k = 1:numel (not_fields)
%!   keep = not_fields{k};
%!   try
%!     RWShow (not_fields{k});
%!     error ('case %d: accepted', k);
%!   catch err
%!     assert (strcmp (err.message, 'RWShow: Input field is not a Raywright field.'), 'case %d: %s', k, err.message);
%!   end
%!   assert (isequal (not_fields{k}, keep), 'case %d changed', k);
%! end
%! bad_options = {{'amplitude'}, {3}, {'crop', 0}, {'crop', 1.5}, {'crop', [0.5 0.5]}, ...
%!                {'unit', 'inch'}, {'decades', -1}, {'log', 'colour', 'red'}, {'unit'}, ...
%!                {'phase', 'crop'}};
%! for k = 1:numel (bad_options)
%!   try
%!     RWShow (F, bad_options{k}{:});
%!     error ('option case %d: accepted', k);
%!   catch err
%!     assert (strncmp (err.message, 'RWShow: ', 8), err.message);
%!     assert (numel (err.message) > 12, err.message);
%!   end
%! end
%! ## Without arguments it prints its usage, as every command does, and draws nothing.
%! figures = numel (get (0, 'children'));
%! printed = evalc ('RWShow');
%! stars = repmat ('*', 1, 53);
%! head = [stars "\n\n\tRaywright for Matlab Optical Toolbox\n\n\tRWShow "];
%! assert (strncmp (printed, head, numel (head)), printed);
%! assert (! isempty (strfind (printed, "\tUSAGE:\n\tRWShow(F, what, 'unit', u, 'crop', c, 'decades', d);\n")), printed);
%! assert (! isempty (strfind (printed, "(default 4)")), printed);
%! assert (printed(end-54:end), [stars "\n\n"]);
%! assert (numel (get (0, 'children')), figures);
%! bad_grid = F; bad_grid(1, end) = 0;
%! rw_assert_error (@() RWShow (bad_grid), 'RWShow: the grid size must be finite and nonzero (a field exactly at a focus has size 0).', 0);
%! close all;

%!test
%! ## A plain Octave command beside the plug-ins, listed in help raywright, with an example.
%! assert (exist ('RWShow'), 2);
%! assert (! isempty (regexp (help ('raywright'), '\<RWShow\>', 'once')));
%! text = help ('RWShow');
%! assert (! isempty (strfind (text, 'Example')));
%! assert (! isempty (strfind (text, 'See also')));
