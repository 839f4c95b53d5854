function rw_demo (output_dir)
  % The Raywright demo: the tour of README.md (the Airy pattern in the focus of a lens
  % behind a round hole), then every gallery script in this folder
  % and the studies.
  F = RWBegin (0.01, 1e-6, 512);           % 10 mm grid, 1 um light, 512 x 512 samples
  F = RWCircAperture (0.001, 0, 0, F);      % a 2 mm hole in the middle
  F = RWLens (1, 0, 0, F);                  % a lens of 1 m focal length
  F = RWForvard (1, F);                     % propagate 1 m: the focal plane
  fig = rw_figure (800, 640);
  RWShow (F, 'log', 'crop', 0.3);           % the Airy pattern, 4 decades, central 3 mm
  rw_save_figure (fig, output_dir, 'tour_airy');

  galleries = dir (fullfile (fileparts (mfilename ('fullpath')), 'gallery_*.m'));
  for k = 1:numel (galleries)
    [~, name] = fileparts (galleries(k).name);
    feval (name, output_dir);
  end
  % The studies, serially at their gallery sizes (RWStudy runs them on workers too).
  study_broadband ('output', output_dir);
  study_strehl ('output', output_dir);
  study_scintillation ('output', output_dir);
end
