% Threads inside a call: every threaded command gives the same bits at
% RAYWRIGHT_THREADS = 1, 2, 3 and 7; plug-ins survive clear-and-call loops, a clean exit,
% a fork after threaded calls and parcellfun.

%!function b = bits (A)
%!  ## The exact bit patterns of real and imaginary parts.
%!  b = [typecast(real(A(:)), 'uint64'); typecast(imag(A(:)), 'uint64')];
%!endfunction

%!function v = report_values (S)
%!  ## Every value of a report struct as one column of doubles (texts as their codes).
%!  v = cellfun (@(x) double (x(:)), struct2cell (S), 'UniformOutput', false);
%!  v = vertcat (v{:});
%!endfunction

%!function rows = threaded_commands ()
%!  ## Every command of the threads work, with arguments for a field F of n samples.
%!  rows = {
%!    'RWForvard',            @(F, n) {RWForvard(0.3, F)}
%!    'RWForvard backwards',  @(F, n) {RWForvard(-0.2, F)}
%!    'RWLensForvard',        @(F, n) {RWLensForvard(1, 0.4, F)}
%!    'RWLensForvard beyond the focus', @(F, n) {RWLensForvard(1, 2.5, F)}
%!    'RWFieldFFT',           @(F, n) {RWFieldFFT(1, F)}
%!    'RWFieldFFT back',      @(F, n) {RWFieldFFT(-1, RWFieldFFT(1, F))}
%!    'RWFresnel',            @(F, n) {RWFresnel(0.5, F)}
%!    'RWLensFresnel',        @(F, n) {RWLensFresnel(2, 0.5, F)}
%!    'RWForward equal grid', @(F, n) {RWForward(0.5, 0.01, n, F)}
%!    'RWForward new grid',   @(F, n) {RWForward(0.5, 0.007, 151, F)}
%!    'RWConvert',            @(F, n) {RWConvert(RWLensForvard(1, 0.4, F))}
%!    'RWSteps complex n',    @(F, n) {RWSteps(0.002, 3, complex(1 + 1e-4 * mod(reshape(1:n*n, n, n), 7), -1e-3), F)}
%!    'RWSteps real n',       @(F, n) {RWSteps(0.002, 2, 1 + 1e-4 * mod(reshape(1:n*n, n, n), 7), F)}
%!    'RWInterpol',           @(F, n) {RWInterpol(0.012, 301, 0.001, -0.0005, 30, 1.2, F)}
%!    'RWZernike',            @(F, n) {RWZernike(4, -2, 0.004, 1.5, F)}
%!    'RWZernikeSeries',      @(F, n) {RWZernikeSeries([0.2 -0.3 0.1 0.5 -0.2 0.3 0.1 0.05 -0.1 0.2], 0.004, F)}
%!    'RWZernikeFit',         @(F, n) {RWZernikeFit(10, 0.004, F)}
%!    'RWTurbulence',         @(F, n) {RWTurbulence(0.0005, 0.02, 1e-4, 11, F)}
%!    'RWGaussHermite',       @(F, n) {RWGaussHermite(2, 1, 1, 0.002, F)}
%!    'RWRandomPhase',        @(F, n) {RWRandomPhase(7, 3, F)}
%!    'RWRandomIntensity',    @(F, n) {RWRandomIntensity(7, F)}
%!    'RWNormal',             @(F, n) nthargout (1:2, @RWNormal, F)
%!    'RWStrehl',             @(F, n) {RWStrehl(F)}
%!    'RWIntensity',          @(F, n) {RWIntensity(1, F)}
%!    'RWPhase',              @(F, n) {RWPhase(F)}
%!    'RWLens',               @(F, n) {RWLens(0.5, 0.001, -0.0005, F)}
%!    'RWTilt',               @(F, n) {RWTilt(1e-4, -2e-4, F)}
%!    'RWAxicon',             @(F, n) {RWAxicon(3.1, 1.5, 0.001, -0.0005, F)}
%!    'RWCircAperture',       @(F, n) {RWCircAperture(0.003, 0.001, -0.0005, F)}
%!    'RWCircScreen',         @(F, n) {RWCircScreen(0.003, 0.001, -0.0005, F)}
%!    'RWRectAperture',       @(F, n) {RWRectAperture(0.004, 0.002, 0.001, -0.0005, 30, F)}
%!    'RWRectScreen',         @(F, n) {RWRectScreen(0.004, 0.002, 0.001, -0.0005, 30, F)}
%!    'RWGaussAperture',      @(F, n) {RWGaussAperture(0.002, 0.001, -0.0005, 0.5, F)}
%!    'RWGaussScreen',        @(F, n) {RWGaussScreen(0.002, 0.001, -0.0005, 0.5, F)}
%!    'RWSuperGaussAperture', @(F, n) {RWSuperGaussAperture(0.002, 3, 0.001, -0.0005, 0.5, F)}
%!    'RWSuperGaussScreen',   @(F, n) {RWSuperGaussScreen(0.002, 3, 0.001, -0.0005, 0.5, F)}
%!    'RWIntAttenuator',      @(F, n) {RWIntAttenuator(0.5, F)}
%!    'RWGain',               @(F, n) {RWGain(1, 0.5, 2, F)}
%!    'RWBeamMix',            @(F, n) {RWBeamMix(F, RWTilt(1e-4, 0, F))}
%!    'RWPolarizer',          @(F, n) {RWPolarizer(0.3, F, RWTilt(1e-4, 0, F))}
%!    'RWMultPhase',          @(F, n) {RWMultPhase(reshape(mod(1:n*n, 11), n, n), F)}
%!    'RWSubIntensity',       @(F, n) {RWSubIntensity(reshape(mod(1:n*n, 11), n, n), F)}
%!    'RWSubPhase',           @(F, n) {RWSubPhase(reshape(mod(1:n*n, 11), n, n), F)}
%!    'RWMultIntensity',      @(F, n) {RWMultIntensity(reshape(mod(1:n*n, 11), n, n), F)}
%!    'RWReflectMultilayer',  @(F, n) {RWReflectMultilayer(1, 1, 1.52 + 0.01i, [1.38; 2.1 - 0.1i], [1e-7; 5e-8], 0.3, F)}
%!    'RWTransmitMultilayer', @(F, n) {RWTransmitMultilayer(0, 1, 1.52, [1.38; 2.1], [1e-7; 5e-8], 0.3, F)}
%!    'RWSampling',           @(F, n) {report_values(RWSampling(0.5, F))}
%!    'RWSpot',               @(F, n) {report_values(RWSpot(F))}
%!    'RWSpot spherical',     @(F, n) {report_values(RWSpot(RWLensForvard(1, 0.4, F)))}
%!    'RWEncircledEnergy',    @(F, n) nthargout (1:2, @RWEncircledEnergy, F, [], 0.0003, -0.0002)
%!    'RWMTF',                @(F, n) nthargout (1:3, @RWMTF, F)
%!    'RWSystem',             @(F, n) nthargout (1:2, @RWSystem, {{'RWGain', 1, 0.5, 2}, {'RWLens', 0.5, 0, 0}, {'RWForvard', 0.3}}, F, 2)
%!    'RWModes',              @(F, n) nthargout (1:3, @RWModes, {{'RWCircAperture', 0.0008, 0, 0}, {'RWLens', 0.5, 0, 0}, {'RWForvard', 0.3}}, F, 2, 'tol', 1e-3)
%!    'RWAngularSpectrum',    @(F, n) {RWAngularSpectrum(2e-4, F)}
%!    'RWCircApertureArea',   @(F, n) {RWCircApertureArea(0.003, 1e-4, -2e-4, F)}
%!    'RWFocalPlane',         @(F, n) {RWFocalPlane(0.5, 0.004, 96, F)}
%!    'RWMTF at frequencies', @(F, n) nthargout (1:2, @RWMTF, F, linspace (-3e3, 3e3, 41))
%!    'RWEncircledEnergy radius', @(F, n) {RWEncircledEnergy(F, [0.1 0.5 0.8], 0.0003, -0.0002, 'radius')}
%!  };
%!endfunction

%!function out = run_at (threads, call, F, n)
%!  ## The outputs (or the error message) of one call at a thread count.
%!  setenv ('RAYWRIGHT_THREADS', num2str (threads));
%!  try
%!    out = cellfun (@bits, call (F, n), 'UniformOutput', false);
%!  catch err
%!    out = {err.message};
%!  end
%!endfunction

%!test
%! ## One table: each command on an even and an odd complex field and an even real one.
%! unwind_protect
%!   fields = {512, 'complex'; 383, 'complex'; 512, 'real'};
%!   table = threaded_commands ();
%!   for f = 1:rows (fields)
%!     n = fields{f, 1};
%!     F = rw_random_field (n, fields{f, 2});
%!     keep = F + 0;
%!     for k = 1:rows (table)
%!       one = run_at (1, table{k, 2}, F, n);
%!       for threads = [2 3 7]
%!         assert (isequal (run_at (threads, table{k, 2}, F, n), one), ...
%!                 sprintf ('%s differs at %d threads, N = %d (%s)', table{k, 1}, threads, n, fields{f, 2}));
%!       end
%!     end
%!     assert (isequal (bits (F), bits (keep)), 'an input changed');
%!   end
%! unwind_protect_cleanup
%!   unsetenv ('RAYWRIGHT_THREADS');
%! end_unwind_protect

%!function [status, output] = run_octave (script, as_string = false)
%!  ## Runs `script` in a fresh Octave with the plug-ins on its path, under a timeout
%!  ## (status 137: it hung and was killed): as a script file, or evaluated as a string,
%!  ## for code that runs `clear all` (which would clear a script file being run).
%!  mex_dir = fileparts (which ('RWForvard'));
%!  file = [tempname() '.m'];
%!  fid = fopen (file, 'w');
%!  fprintf (fid, 'addpath (''%s'');\n%s\n', mex_dir, script);
%!  fclose (fid);
%!  octave = fullfile (OCTAVE_HOME, 'bin', 'octave-cli');
%!  what = file;
%!  if (as_string)
%!    what = sprintf ('--eval "eval (fileread (''%s''))"', file);
%!  end
%!  [status, output] = system (sprintf ('timeout -s KILL 180 %s --no-gui --norc --quiet --no-history --no-window-system %s 2>&1', ...
%!                                      octave, what));
%!  if (status == 0)
%!    delete (file);
%!  else
%!    output = sprintf ('%s\n(script kept: %s)', output, file);
%!  end
%!endfunction

%!test
%! ## Plug-ins whose pools are running are cleared (`clear mex`, `clear all`) and called
%! ## again, twenty times: the same bits each time, no threads pile up, and Octave then
%! ## exits at once, cleanly. (In a fresh Octave: `clear all` would clear this suite.)
%! [status, output] = run_octave (strjoin ({
%!   'threads = @() str2double (regexp (fileread (''/proc/self/status''), ''Threads:\s*(\d+)'', ''tokens''){1}{1});'
%!   'setenv (''RAYWRIGHT_THREADS'', ''4'');'
%!   'F = RWTilt (1e-4, 0, RWCircAperture (0.003, 0, 0, RWBegin (0.01, 1e-6, 512)));'
%!   'G = RWForvard (0.3, F); S = RWSteps (0.002, 1, ones (512), F); L = RWFresnel (0.3, F);'
%!   'setenv (''RW_TEST_BASE'', num2str (threads ()));'
%!   'for round = 1:20'
%!   '  if (mod (round, 2))'
%!   '    clear mex'
%!   '  else'
%!   '    clear all'
%!   '  end'
%!   '  threads = @() str2double (regexp (fileread (''/proc/self/status''), ''Threads:\s*(\d+)'', ''tokens''){1}{1});'
%!   '  bits = @(A) [typecast(real(A(:)), ''uint64''); typecast(imag(A(:)), ''uint64'')];'
%!   '  F = RWTilt (1e-4, 0, RWCircAperture (0.003, 0, 0, RWBegin (0.01, 1e-6, 512)));'
%!   '  setenv (''RAYWRIGHT_THREADS'', ''1'');'
%!   '  one = {RWForvard(0.3, F), RWSteps(0.002, 1, ones (512), F), RWFresnel(0.3, F)};'
%!   '  setenv (''RAYWRIGHT_THREADS'', ''4'');'
%!   '  four = {RWForvard(0.3, F), RWSteps(0.002, 1, ones (512), F), RWFresnel(0.3, F)};'
%!   '  if (! isequal (cellfun (bits, one, ''UniformOutput'', false), cellfun (bits, four, ''UniformOutput'', false)))'
%!   '    printf (''results differ in round %d\n'', round); exit (2);'
%!   '  end'
%!   '  if (threads () > str2double (getenv (''RW_TEST_BASE'')))'
%!   '    printf (''%d threads after round %d\n'', threads (), round); exit (3);'
%!   '  end'
%!   'end'
%!   'exit (0);'}, "\n"), true);
%! assert (status == 0, 'exit status %d:\n%s', status, output);

%!test
%! ## A fork after threaded calls (Octave's fork, as parcellfun did before version 4 of
%! ## the parallel package): the child has none of the pool's threads and must build its
%! ## own rather than wait for them. The parent gives the child 60 s, then kills it.
%! [status, output] = run_octave (strjoin ({
%!   'setenv (''RAYWRIGHT_THREADS'', ''4'');'
%!   'F = RWTilt (1e-4, 0, RWCircAperture (0.003, 0, 0, RWBegin (0.01, 1e-6, 512)));'
%!   'G = RWForvard (0.3, F); S = RWSteps (0.002, 2, ones (512), F); L = RWFresnel (0.3, F);'
%!   'same = @() isequal (RWForvard (0.3, F), G) && isequal (RWSteps (0.002, 2, ones (512), F), S) && isequal (RWFresnel (0.3, F), L);'
%!   'children = [fork(), 0];'
%!   'if (children(1) == 0) exit (double (! same ()) * 3); end'
%!   'children(2) = fork ();'
%!   'if (children(2) == 0) exit (double (! same ()) * 3); end'
%!   'codes = [-1 -1]; deadline = time () + 60;'
%!   'while (any (codes < 0) && time () < deadline)'
%!   '  for k = find (codes < 0)'
%!   '    [pid, status] = waitpid (children(k), WNOHANG);'
%!   '    if (pid == children(k)) codes(k) = WEXITSTATUS (status); end'
%!   '  end'
%!   '  pause (0.05);'
%!   'end'
%!   'hung = children(codes < 0);'
%!   'for pid = hung'
%!   '  kill (pid, 9); waitpid (pid);'
%!   'end'
%!   'if (! isempty (hung)) printf (''%d children hung\n'', numel (hung)); exit (4); end'
%!   'if (any (codes)) printf (''children exited with %s\n'', mat2str (codes)); exit (5); end'
%!   'if (! same ()) exit (6); end'
%!   'exit (0);'}, "\n"));
%! assert (status == 0, 'exit status %d:\n%s', status, output);

%!test
%! ## parcellfun (parallel 4) runs its jobs in fresh Octave processes started by the
%! ## parent after its threaded calls; they compute what the parent computes.
%! [status, output] = run_octave (strjoin ({
%!   'pkg load parallel'
%!   'setenv (''RAYWRIGHT_THREADS'', ''4'');'
%!   'F = RWTilt (1e-4, 0, RWCircAperture (0.003, 0, 0, RWBegin (0.01, 1e-6, 512)));'
%!   'G = RWForvard (0.3, F); S = RWSteps (0.002, 2, ones (512), F);'
%!   'same = @(k) isequal (RWForvard (0.3, F), G) && isequal (RWSteps (0.002, 2, ones (512), F), S);'
%!   'ok = parcellfun (3, same, num2cell (1:6), ''VerboseLevel'', 0);'
%!   'exit (double (! all (ok)) * 3);'}, "\n"));
%! assert (status == 0, 'exit status %d:\n%s', status, output);
