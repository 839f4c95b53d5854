% The studies and their runner on local worker processes (package parallel, parcellfun):
% the same results bit for bit as the serial run, the workers' thread setting, a failing
% worker's message on the client, and the physics of both studies.

%!shared examples
%! examples = fullfile (fileparts (which ('test_parallel')), '..', '..', 'examples');
%! addpath (examples);
%! pkg load parallel;

%!function kids = worker_processes ()
%!  ## The processes this Octave has started and that still run, read from /proc (no
%!  ## program of our own joins them; ps hangs under the sanitizers' preload).
%!  kids = {};
%!  for entry = glob ('/proc/[0-9]*/stat').'
%!    try
%!      stat = fileread (entry{1});
%!    catch
%!      continue;                      # the process has just ended
%!    end
%!    after = strtrim (stat(find (stat == ')', 1, 'last') + 1:end));
%!    fields = strsplit (after, ' ');
%!    if (str2double (fields{2}) == getpid () && ! strcmp (fields{1}, 'Z'))
%!      kids{end + 1} = stat;
%!    end
%!  end
%!endfunction

%!test
%! ## Both studies on two workers with one and with two threads each equal the serial
%! ## run bit for bit. A threaded command runs in this process first, so the workers
%! ## start after its threads exist.
%! F = RWForvard (0.5, RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256)));
%! broad = {'grid', 128, 'wavelengths', 7};
%! strehl = {'grid', 32, 'draws', 4, 'sigma', [0.2 0.8]};
%! serial = {study_broadband('serial', broad{:}), study_strehl('serial', strehl{:})};
%! for threads = [1 2]
%!   local = {study_broadband(2, broad{:}, 'threads', threads), ...
%!            study_strehl(2, strehl{:}, 'threads', threads)};
%!   assert (isequal (local, serial));
%! end
%! assert (isequal (RWForvard (0.5, RWCircAperture (0.002, 0, 0, RWBegin (0.01, 1e-6, 256))), F));

%!test
%! ## Every worker sets RAYWRIGHT_THREADS before its task: the cores divided by the
%! ## workers by default, or the number given; the serial run leaves it alone.
%! seen = rw_study_map (2, @(k) getenv ('RAYWRIGHT_THREADS'), num2cell (1:4));
%! assert (seen, repmat ({sprintf('%d', max (1, floor (nproc () / 2)))}, 4, 1));
%! seen = rw_study_map (2, @(k) getenv ('RAYWRIGHT_THREADS'), num2cell (1:4), 3);
%! assert (seen, repmat ({'3'}, 4, 1));
%! before = getenv ('RAYWRIGHT_THREADS');
%! rw_study_map ('serial', @(k) k, {1}, 5);
%! assert (getenv ('RAYWRIGHT_THREADS'), before);
%! ## Results come back in the order of the inputs, whichever worker finished first.
%! assert (rw_study_map (3, @(k) k ^ 2, num2cell (6:-1:1)), num2cell ((6:-1:1).' .^ 2));

%!test
%! ## A worker given a bad argument ends the sweep with the command's own message on the
%! ## client, and no worker process stays behind.
%! F = RWBegin (0.01, 1e-6, 64);
%! cases = {@(z) RWForvard (z, F), {1, 2, 'x', 4}, 'RWForvard: Input must be real scalar.'; ...
%!          @(n) RWBegin (0.01, 1e-6, n), {64, 32, 9, 16}, 'RWBegin: Grid dimension must be an even number.'; ...
%!          @(r) RWStrehl (RWCircAperture (r, 0.02, 0, F)), {1, 0, 1}, 'RWStrehl: Zero beam power'};
%! for k = 1:rows (cases)
%!   try
%!     rw_study_map (2, cases{k, 1}, cases{k, 2});
%!     error ('test_parallel: the sweep did not fail');
%!   catch err
%!     assert (err.message, cases{k, 3});
%!   end
%!   assert (isempty (worker_processes ()));
%! end

%!error <runner must be 'serial', a number of workers or a pconnect connections object>
%! rw_study_map ('everywhere', @(k) k, {1});
%!error <runner must be>
%! rw_study_map (1.5, @(k) k, {1});

%!test
%! ## The monochromatic focus has its first dark ring at 1.22 lambda f / D; white light
%! ## fills it in, and both patterns hold the same light on the window.
%! r = study_broadband ('serial', 'grid', 256, 'wavelengths', 11);
%! setup = r.setup;
%! row = fix (setup.points / 2) + 1;
%! mono = r.mono(row, :) / max (r.mono(:));
%! broad = r.broad(row, :) / max (r.broad(:));
%! ring = r.x > 0 & r.x < 1.8 * 1.22 * 550e-9 * setup.focal / (2 * setup.radius);
%! [~, at] = min (mono + ! ring);
%! zero = 1.22 * r.mono_lambda * setup.focal / (2 * setup.radius);
%! assert (abs (r.x(at) - zero) < 2 * (r.x(2) - r.x(1)));
%! assert (mono(at) < 1e-3);
%! assert (broad(at) > 3e-3);
%! assert (sum (r.broad(:)) / sum (r.mono(:)), 1, 0.05);

%!test
%! ## Weak aberrations follow the Marechal estimate exp(-sigma^2) on average; strong
%! ## ones spread wide. The same seed gives the same draws, another seed others.
%! r = study_strehl ('serial', 'sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64);
%! assert (abs (r.mean(1:2) - r.marechal(1:2)) < 0.01);
%! assert (r.spread(3) > 5 * r.spread(1));
%! assert (all (r.strehl(:) > 0 & r.strehl(:) <= 1));
%! again = study_strehl ('serial', 'sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64);
%! other = study_strehl ('serial', 'sigma', [0.1 0.2 1], 'draws', 30, 'grid', 64, 'seed', 2);
%! assert (isequal (again, r));
%! assert (! isequal (other.strehl, r.strehl));
