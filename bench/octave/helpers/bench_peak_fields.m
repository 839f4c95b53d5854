function fields = bench_peak_fields (fn, n)
  % Peak memory that fn () takes beyond what the process holds before it, in fields of
  % N x N complex samples (16 N^2 bytes): the peak resident size is reset first
  % (/proc/self/clear_refs), then read after the call (VmHWM).
  fid = fopen ('/proc/self/clear_refs', 'w');
  fprintf (fid, '5'); fclose (fid);
  before = status_kib ('VmRSS');
  out = fn ();
  fields = (status_kib ('VmHWM') - before) * 1024 / (16 * n ^ 2);
end

function kib = status_kib (key)
  kib = str2double (regexp (fileread ('/proc/self/status'), [key ':\s*(\d+)'], 'tokens', 'once'){1});
end
