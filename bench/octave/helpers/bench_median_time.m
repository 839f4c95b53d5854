% t = bench_median_time (fn, repeats [, warmup])
% Median wall time in seconds of `repeats` calls of fn (a function handle returning one
% value). With warmup true, one untimed call comes first (plug-in loading, plans, the
% allocator settling); the default is false, for callers that warm up themselves.
function t = bench_median_time (fn, repeats, warmup = false)
  if (warmup)
    out = fn ();
  end
  times = zeros (1, repeats);
  for k = 1:repeats
    tic; out = fn (); times(k) = toc;
  end
  t = median (times);
end
