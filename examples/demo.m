function demo (output_dir)
  % A plane wave on a 10 mm grid, its intensity and phase as pictures.
  F = RWBegin (0.01, 1e-6, 256);
  rw_save_picture (RWIntensity (1, F), output_dir, 'demo_intensity');
  rw_save_picture (RWPhase (F), output_dir, 'demo_phase');
end
