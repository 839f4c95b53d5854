function I = bench_cached_task (setup, lambda, repeats)
  % The broadband study's task on a small grid, `repeats` times: as long as a task at
  % pupil 1024, but its fields stay in a core's own cache.
  for k = 1:repeats
    I = study_broadband ('task', setup, lambda);
  end
end
