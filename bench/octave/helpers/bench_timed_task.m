function out = bench_timed_task (setup, lambda)
  % One task of the broadband study, with the seconds it took where it ran.
  start = tic ();
  value = study_broadband ('task', setup, lambda);
  out = struct ('value', value, 'seconds', toc (start));
end
