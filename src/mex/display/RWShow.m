% RWShow  Display the intensity or the phase of a field with physical axes.
%
%   RWShow(F)
%   RWShow(F, what)
%   RWShow(F, what, 'unit', u, 'crop', c, 'decades', d)
%   h = RWShow(...)
%   [h, bar] = RWShow(...)
%
%   F        a Raywright field, lengths in metres (see 'unit' for other units)
%   what     'intensity' (default): |F|^2 as RWIntensity(0, F) gives it;
%            'phase': RWPhase(F) in radians;
%            'log': log10 of the intensity over its peak, in decades, clipped at -d
%   'unit'   the length unit of the axes: 'm', 'mm', 'um', 'nm', or 'auto'
%            (default: the unit in which the grid's side is 1 to 1000). '' shows the
%            field's own numbers unconverted, for fields in another length unit.
%   'crop'   the fraction of the grid's side shown, 0 < c <= 1 (default 1): the
%            central c*size x c*size part, in whole samples around the centre.
%   'decades' the depth of the 'log' display (default 4)
%
%   Draws into the current axes and returns the image handle h and the colour bar's;
%   called without arguments it prints its usage. raywright.show in Python draws the
%   same picture with the same defaults.
%   Each sample is a cell of side size/N centred on its position x = (c - N/2)*size/N,
%   y = (r - N/2)*size/N (sample (r, c) counted from 0, N/2 in integer division), x to
%   the right and y upwards, so the axes span the grid's side exactly. The title names
%   what is shown and the grid (size, lambda, N); the colour bar says what the colours
%   measure.
%
%   Beyond a focus, RWLensForvard returns a negative size and samples it has already
%   turned by 180 degrees, so that they stand the right way round on a grid of side
%   |size| (taking the negative size literally in the positions above would mirror the
%   beam through the axis). RWShow draws them on that grid and says so in the title.
%   A field in the spectral domain (RWFieldFFT) is shown against spatial frequency,
%   (c - N/2)/|size|, in cycles per length unit. The field is never changed.
%
%   Example:
%     F = RWCircAperture(0.001, 0, 0, RWBegin(0.01, 1e-6, 512));
%     F = RWForvard(1, RWLens(1, 0, 0, F));
%     figure; RWShow(F, 'log', 'crop', 0.2);     % the Airy rings in the focal plane
%
%   See also RWIntensity, RWPhase, RWLensForvard, RWConvert.
function [h, bar] = RWShow (F, varargin)
  if (nargin < 1)
    printf ('%s', usage_banner ());
    return;
  end
  [what, unit, crop, decades] = parse_options (varargin);
  % The commands' own field check decides what a field is.
  try
    intensity = RWIntensity (0, F);
  catch err
    error ('RWShow: %s', regexprep (err.message, '^RW[A-Za-z]+: ', ''));
  end

  n = size (intensity, 1);
  grid_size = real (F(1, n + 1));
  lambda = real (F(2, n + 1));
  curvature = real (F(4, n + 1));
  spectral = fix (real (F(5, n + 1))) ~= 0;
  if (~isfinite (grid_size) || grid_size == 0)
    error ('RWShow: the grid size must be finite and nonzero (a field exactly at a focus has size 0).');
  end

  switch (what)
    case 'intensity'
      data = intensity;
      measure = 'intensity |F|^2';
    case 'phase'
      data = RWPhase (F);
      measure = 'phase [rad]';
    case 'log'
      peak = max (intensity(:));
      data = -decades * ones (n);
      if (peak > 0)
        data = max (log10 (intensity / peak), -decades);
      end
      measure = 'log_{10} (intensity / peak)';
  end

  % Beyond a focus RWLensForvard stores a negative size and samples it has already turned
  % by 180 degrees: on a grid of side |size| they stand the right way round.
  [scale, unit_label] = length_unit (unit, abs (grid_size));
  if (spectral)
    step = 1 / abs (grid_size);         % spatial frequency of one sample, cycles per length
    coordinate_scale = 1 / scale;
    axis_unit = '';
    if (~isempty (unit_label))
      axis_unit = ['1/' unit_label];
    end
    axis_names = {'f_x', 'f_y'};
  else
    step = abs (grid_size) / n;
    coordinate_scale = scale;
    axis_unit = unit_label;
    axis_names = {'x', 'y'};
  end
  position = ((0:n-1) - fix (n / 2)) * step / coordinate_scale;

  % Central part: the samples within crop * side / 2 of the centre, on each axis.
  if (crop < 1)
    keep = abs (position) <= crop * n * step / coordinate_scale / 2 * (1 + 1e-12);
    keep(fix (n / 2) + 1) = true;
    position = position(keep);
    data = data(keep, keep);
  end

  cell_side = step / coordinate_scale;
  limits = [position(1), position(end)] + [-1, 1] * cell_side / 2;
  ax = gca ();
  handle = imagesc (ax, position([1 end]), position([1 end]), data);
  set (ax, 'ydir', 'normal', 'xlim', limits, 'ylim', limits, 'dataaspectratio', [1 1 1]);
  bar = colorbar (ax);
  title (bar, measure);
  xlabel (ax, axis_label (axis_names{1}, axis_unit));
  ylabel (ax, axis_label (axis_names{2}, axis_unit));

  notes = {};
  if (spectral)
    notes{end + 1} = 'spectral domain';
  end
  if (curvature ~= 0)
    notes{end + 1} = 'spherical coordinates';
  end
  if (grid_size < 0)
    notes{end + 1} = 'beyond the focus (size < 0), the right way round';
  end
  heading = [what_title(what, decades), notes];
  title (ax, two_lines (ax, strjoin (heading, ', '), grid_title (grid_size, lambda, n, unit)));
  if (nargout > 0)
    h = handle;
  end
end

function text = usage_banner ()
  % Printed on a call without arguments, as every command prints its banner.
  stars = repmat ('*', 1, 53);
  text = [stars "\n\n\tRaywright for Matlab Optical Toolbox\n\n" ...
          "\tRWShow displays the intensity or the phase of a field with physical axes.\n\n" ...
          "\tUSAGE:\n\tRWShow(F, what, 'unit', u, 'crop', c, 'decades', d);\n\n" ...
          "\twith:\n" ...
          "\tF    = the field\n" ...
          "\twhat = 'intensity' (default), 'phase' or 'log'\n" ...
          "\tu    = length unit of the axes: 'auto' (default), 'm', 'mm', 'um', 'nm' or ''\n" ...
          "\tc    = central part of the grid shown, 0 < c <= 1 (default 1)\n" ...
          "\td    = depth of the 'log' display in decades (default 4)\n" ...
          stars "\n\n"];
end

function [what, unit, crop, decades] = parse_options (args)
  what = 'intensity';
  unit = 'auto';
  crop = 1;
  decades = 4;
  if (mod (numel (args), 2) == 1)
    what = args{1};
    args = args(2:end);
    if (~ischar (what) || ~any (strcmp (what, {'intensity', 'phase', 'log'})))
      error ('RWShow: what to show must be ''intensity'', ''phase'' or ''log''.');
    end
  end
  for k = 1:2:numel (args)
    name = args{k};
    value = args{k + 1};
    if (~ischar (name))
      error ('RWShow: options are given as name, value pairs.');
    end
    switch (lower (name))
      case 'unit'
        if (~ischar (value) || ~any (strcmp (value, {'auto', '', 'm', 'mm', 'um', 'nm'})))
          error ('RWShow: unit must be ''auto'', ''m'', ''mm'', ''um'', ''nm'' or ''''.');
        end
        unit = value;
      case 'crop'
        if (~(isnumeric (value) && isreal (value) && isscalar (value) && value > 0 && value <= 1))
          error ('RWShow: crop must be a number above 0 and at most 1.');
        end
        crop = double (value);
      case 'decades'
        if (~(isnumeric (value) && isreal (value) && isscalar (value) && value > 0 && isfinite (value)))
          error ('RWShow: decades must be a positive number.');
        end
        decades = double (value);
      otherwise
        error ('RWShow: unknown option ''%s'' (unit, crop, decades).', name);
    end
  end
end

function [scale, label] = length_unit (unit, side)
  % Metres per displayed unit, and its label in TeX.
  units = {'m', 1; 'mm', 1e-3; 'um', 1e-6; 'nm', 1e-9};
  if (isempty (unit))
    scale = 1;
    label = '';
    return;
  end
  if (strcmp (unit, 'auto'))
    k = find (side ./ [units{:, 2}] >= 1, 1);
    if (isempty (k))
      k = size (units, 1);
    end
  else
    k = find (strcmp (unit, units(:, 1)));
  end
  scale = units{k, 2};
  label = strrep (units{k, 1}, 'um', '\mum');
end

function text = two_lines (ax, first, second)
  % Octave's gnuplot toolkit cannot pass a cell array of lines to gnuplot, but gnuplot
  % itself breaks a title at the two characters \n.
  if (exist ('OCTAVE_VERSION', 'builtin') && strcmp (graphics_toolkit (ancestor (ax, 'figure')), 'gnuplot'))
    text = [first '\n' second];
  else
    text = {first, second};
  end
end

function text = axis_label (name, unit)
  if (isempty (unit))
    text = name;
  else
    text = sprintf ('%s [%s]', name, unit);
  end
end

function text = what_title (what, decades)
  switch (what)
    case 'intensity'
      text = {'intensity'};
    case 'phase'
      text = {'phase'};
    case 'log'
      text = {sprintf('log intensity, %g decades', decades)};
  end
end

function text = grid_title (grid_size, lambda, n, unit)
  if (isempty (unit))
    text = sprintf ('size %g, \\lambda %g, N %d', grid_size, lambda, n);
  else
    text = sprintf ('size %s, \\lambda %s, N %d', with_unit (grid_size, unit), ...
                    with_unit (lambda, 'auto'), n);
  end
end

function text = with_unit (value, unit)
  [scale, label] = length_unit (unit, abs (value));
  text = sprintf ('%.4g %s', value / scale, label);
end
