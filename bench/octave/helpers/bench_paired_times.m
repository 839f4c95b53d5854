% [ta, tb] = bench_paired_times (fa, fb, repeats [, warmup])
% Median wall times in seconds of two function handles whose calls alternate, so both see
% the same machine load. With warmup true (the default) each is called once, untimed, first.
function [ta, tb] = bench_paired_times (fa, fb, repeats, warmup = true)
  if (warmup)
    out = fa (); out = fb ();
  end
  ta = zeros (1, repeats); tb = ta;
  for k = 1:repeats
    tic; out = fa (); ta(k) = toc;
    tic; out = fb (); tb(k) = toc;
  end
  ta = median (ta); tb = median (tb);
end
