% RWSystem: a list of steps run in one call gives the bits of the same commands called
% one by one (field and power read-out, any thread count, real or complex input, normal
% or spherical coordinates, steps named or given as handles); every step is checked
% before the first one runs, and every message names the step and its command.

%!function b = bits (A)
%!  b = [typecast(real(A(:)), 'uint64'); typecast(imag(A(:)), 'uint64')];
%!endfunction

%!function [F, P, message] = one_by_one (steps, F, repeats)
%!  ## The literal loop: each step's command called on the field, the power read after
%!  ## each repeat as a script reads it; message: the first failure, named as RWSystem names it.
%!  P = zeros (repeats, 1);
%!  message = '';
%!  for r = 1:repeats
%!    for s = 1:numel (steps)
%!      name = steps{s}{1};
%!      if (is_function_handle (name))
%!        name = func2str (name);
%!      end
%!      try
%!        if (strcmp (name, 'RWNormal'))
%!          [F, ~] = RWNormal (F);
%!        else
%!          F = feval (name, steps{s}{2:end}, F);
%!        end
%!      catch err
%!        message = sprintf ('step %d (%s): %s', s, name, rw_strip_message (err.message));
%!        return;
%!      end
%!    end
%!    I = RWIntensity (0, F);
%!    P(r) = sum (I(:)) * (real (F(1, end)) / rows (F)) ^ 2;
%!  end
%!endfunction

%!function steps = every_step (n)
%!  ## Every command a step may name, on a 0.01 grid of n samples; the regridding steps
%!  ## come back to n samples so that the steps can repeat.
%!  profile = 0.5 + mod (reshape (1:n*n, n, n), 11) / 10;
%!  index = complex (1 + 1e-4 * mod (reshape (1:n*n, n, n), 7), -1e-3);
%!  steps = {
%!    {'RWGaussHermite', 2, 1, 1, 0.002}
%!    {@RWGaussAperture, 0.004, 0.001, -0.0005, 0.5}
%!    {'RWTilt', 1e-4, -2e-4}
%!    {@RWLens, 0.5, 0.001, -0.0005}
%!    {'RWAxicon', 3.1, 1.5, 0.001, -0.0005}
%!    {'RWZernike', 4, -2, 0.004, 1.5}
%!    {'RWCircAperture', 0.0045, 0.001, -0.0005}
%!    {'RWCircScreen', 0.0005, 0, 0}
%!    {'RWRectAperture', 0.008, 0.006, 0.001, -0.0005, 30}
%!    {'RWRectScreen', 0.001, 0.0005, 0, 0, 10}
%!    {'RWGaussScreen', 0.001, 0.001, 0, 0.5}
%!    {'RWSuperGaussAperture', 0.004, 4, 0, 0, 1}
%!    {'RWSuperGaussScreen', 0.0005, 2, 0, 0, 0.5}
%!    {'RWIntAttenuator', 0.7}
%!    {'RWRandomPhase', 7, 3}
%!    {'RWMultPhase', profile}
%!    {'RWMultIntensity', profile}
%!    {'RWGain', 1, 0.5, 2}
%!    {@RWForvard, 0.1}
%!    {'RWFresnel', 0.1}
%!    {'RWFieldFFT', 1}
%!    {'RWFieldFFT', -1}
%!    {'RWSteps', 0.002, 2, index}
%!    {'RWReflectMultilayer', 1, 1, 1.52 + 0.01i, [1.38; 2.1 - 0.1i], [1e-7; 5e-8], 0.3}
%!    {'RWTransmitMultilayer', 0, 1, 1.52, [1.38; 2.1], [1e-7; 5e-8], 0.2}
%!    {'RWNormal'}
%!    {'RWLensForvard', 1, 0.4}
%!    {'RWLensFresnel', -2, 0.5}
%!    {'RWConvert'}
%!    {'RWSubPhase', profile}
%!    {'RWSubIntensity', profile}
%!    {'RWRandomIntensity', 7}
%!    {'RWInterpol', 0.012, n + 45, 0.001, -0.0005, 30, 1.2}
%!    {'RWForward', 0.3, 0.01, n}
%!  };
%!endfunction

%!test
%! ## Every step command, 2 repeats, on a complex and a real field, at 1 and 4 threads:
%! ## the same bits as the commands one by one, and the input unchanged.
%! unwind_protect
%!   n = 96;
%!   steps = every_step (n);
%!   for kind = {'complex', 'real'}
%!     F = rw_random_field (n, kind{1});
%!     keep = F + 0;
%!     [G, Q, message] = one_by_one (steps, F, 2);
%!     assert (message, '', message);
%!     for threads = [1 4]
%!       setenv ('RAYWRIGHT_THREADS', num2str (threads));
%!       [H, P] = RWSystem (steps, F, 2);
%!       assert (isequal (bits (H), bits (G)), sprintf ('field differs (%s, %d threads)', kind{1}, threads));
%!       assert (isequal (bits (P), bits (Q)), sprintf ('power differs (%s, %d threads)', kind{1}, threads));
%!     end
%!     assert (isequal (bits (F), bits (keep)), 'the input changed');
%!   end
%! unwind_protect_cleanup
%!   unsetenv ('RAYWRIGHT_THREADS');
%! end_unwind_protect

%!test
%! ## A field large enough for the commands' threads, through a resonator's round trip;
%! ## one repeat and one step; a field in spherical coordinates in and out.
%! unwind_protect
%!   n = 512;
%!   F = rw_random_field (n, 'complex');
%!   trip = {{@RWGain, 0.05, 0.5, 1}, {'RWCircAperture', 0.004, 0, 0}, {'RWLens', 2, 0, 0}, ...
%!           {'RWForvard', 1}, {'RWCircAperture', 0.004, 0, 0}, {'RWLens', 2, 0, 0}, {'RWForvard', 1}};
%!   [G, Q] = one_by_one (trip, F, 3);
%!   for threads = [1 3 7]
%!     setenv ('RAYWRIGHT_THREADS', num2str (threads));
%!     [H, P] = RWSystem (trip, F, 3);
%!     assert (isequal (bits (H), bits (G)) && isequal (bits (P), bits (Q)), sprintf ('%d threads', threads));
%!   end
%!   unsetenv ('RAYWRIGHT_THREADS');
%!   assert (isequal (bits (RWSystem (trip, F)), bits (one_by_one (trip, F, 1))));
%!   assert (isequal (bits (RWSystem ({{'RWLens', 2, 0, 0}}, F)), bits (RWLens (2, 0, 0, F))));
%!   S = RWLensForvard (1, 0.4, rw_random_field (64, 'real'));
%!   spherical = {{'RWCircAperture', 0.004, 0, 0}, {'RWLensFresnel', -2, 0.5}, {'RWForvard', 0.1}, ...
%!                {'RWFieldFFT', 1}, {'RWFieldFFT', -1}};
%!   [G, Q, message] = one_by_one (spherical, S, 1);
%!   assert (message, '', message);
%!   [H, P] = RWSystem (spherical, S, 1);
%!   assert (isequal (bits (H), bits (G)) && isequal (bits (P), bits (Q)));
%!   assert (real (H(4, end)) != 0);
%! unwind_protect_cleanup
%!   unsetenv ('RAYWRIGHT_THREADS');
%! end_unwind_protect

%!test
%! ## Refusals: each names the step and carries its command's own message; the checks
%! ## of all steps come before the first step's work (else the first case would run
%! ## 2e9 steps of RWSteps), field-dependent ones when the step runs. Fin never changes.
%! F = rw_random_field (16, 'complex');
%! keep = F + 0;
%! long = {'RWSteps', 0.01, 2e9, ones(16)};
%! cases = {
%!   {long, {'RWLens', 'a', 0, 0}},                  'step 2 (RWLens): Input must be real scalar.'
%!   {long, {'RWLens', 1, 0}},                       'step 2 (RWLens): expects four input arguments'
%!   {long, {'RWInterpol', 0.01, 3, 0, 0, 0, 1}},    'step 2 (RWInterpol): New grid dimension must be at least 5.'
%!   {long, {'RWForvard', 1}, {'RWMultPhase', ones(3)}}, 'step 3 (RWMultPhase): Input phase array must be square and must have equal dimensions as the input field.'
%!   {{'RWForward', 0.1, 0.01, 20}, {'RWSteps', 0.01, 1, ones(16)}}, 'step 2 (RWSteps): The complex refractive index array must be square and must have equal dimensions as the input field.'
%!   {long, {'RWIntensity', 1}},                     'step 2 (RWIntensity): Not a step: a step''s command takes the field last and returns a field.'
%!   {long, {'RWSystem', {}}},                       'step 2 (RWSystem): Not a step: a step''s command takes the field last and returns a field.'
%!   {long, {'RWFoo', 1}},                           'step 2 (RWFoo): No such command.'
%!   {long, 5},                                      'step 2: A step must be a cell {command, arguments...}.'
%!   {long, {}},                                     'step 2: A step must be a cell {command, arguments...}.'
%!   {long, {5, 1}},                                 'step 2: A step must start with a command''s name or handle.'
%!   {long, {@(F) F}},                               'step 2: A step must start with a command''s name or handle.'
%!   {{'RWLensForvard', 1, 0.5}, {'RWLens', 1, 0, 0}}, 'step 2 (RWLens): No spherical coordinates allowed. Use RWConvert first'
%!   {},                                             'Steps must hold at least one step.'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWSystem (cases{k, 1}, F), cases{k, 2});
%! end
%! rw_assert_error (@() RWSystem (5, F), 'Steps must be a cell array of steps, each a cell {command, arguments...}.');
%! rw_assert_error (@() RWSystem ({{'RWLens', 1, 0, 0}}, F, 0), 'Repeats must be at least 1.');
%! for repeats = [2.5, 1e-300, NaN, -0.5]
%!   rw_assert_error (@() RWSystem ({{'RWLens', 1, 0, 0}}, F, repeats), 'Repeats must be a whole number.');
%! end
%! ## [Fout, P] without repeats: P of the one run, as with repeats = 1.
%! [G, P] = RWSystem ({{'RWLens', 1, 0, 0}}, F);
%! [G1, P1] = RWSystem ({{'RWLens', 1, 0, 0}}, F, 1);
%! assert (isequal (G, G1) && isequal (P, P1) && isequal (size (P), [1 1]));
%! rw_assert_error (@() RWSystem ({{'RWLens', 1, 0, 0}}, F, [1 2]), 'Input must be real scalar.');
%! rw_assert_error (@() RWSystem ({{'RWLens', 1, 0, 0}}, ones (3)), 'Input field is not a Raywright field.');
%! ## A step that fails in the second repeat, on the grid the first one leaves: also
%! ## found before any work.
%! rw_assert_error (@() RWSystem ({{'RWMultPhase', ones(16)}, {'RWInterpol', 0.01, 20, 0, 0, 0, 1}, ...
%!                                 {'RWSteps', 0.01, 2e9, ones(20)}}, F, 2), ...
%!                  'step 1 (RWMultPhase): Input phase array must be square and must have equal dimensions as the input field.');
%! assert (isequal (bits (F), bits (keep)));

%!test
%! ## Ctrl-C (SIGINT) during a long run ends the call between two steps with a message of
%! ## its own; the input is unchanged and Octave carries on. 2e7 repeats take about a
%! ## minute: the child must end within seconds of the signal.
%! script = [tempname() '.m'];
%! fid = fopen (script, 'w');
%! fprintf (fid, 'addpath (''%s'');\n', fileparts (which ('RWSystem')));
%! fprintf (fid, 'F = RWBegin (0.01, 1e-6, 16); keep = F + 0; started = tic;\n');
%! fprintf (fid, 'try, G = RWSystem ({{''RWForvard'', 0.1}, {''RWLens'', 1, 0, 0}}, F, 2e7); disp (''ran to the end'');\n');
%! fprintf (fid, 'catch err, printf (''message: %%s\\n'', err.message); end\n');
%! fprintf (fid, 'printf (''unchanged %%d after %%.1f s\\n'', isequal (F, keep), toc (started));\n');
%! fclose (fid);
%! octave = fullfile (OCTAVE_HOME, 'bin', 'octave-cli');
%! [status, output] = system (sprintf (['(timeout -s KILL 120 %s --no-gui --norc --quiet --no-history ' ...
%!                                      '--no-window-system %s & child=$!; sleep 3; kill -INT $child; wait $child) 2>&1'], ...
%!                                     octave, script));
%! delete (script);
%! ## (assert's message must not be empty: error ('') raises nothing)
%! assert (status == 0, 'status %d: [%s]', status, output);
%! assert (! isempty (strfind (output, 'message: RWSystem: Interrupted (Ctrl-C) between steps; the input is unchanged.')), ...
%!         'no interruption: [%s]', output);
%! seconds = sscanf (output(strfind (output, 'after') + 6:end), '%f');
%! assert (! isempty (strfind (output, 'unchanged 1')) && seconds < 10, 'late: [%s]', output);

%!function steps = pointwise_steps (n)
%!  ## Every step that acts sample by sample, on a 0.01 grid of n samples; `spherical`
%!  ## marks those that accept a field in spherical coordinates.
%!  profile = 0.5 + mod (reshape (1:n*n, n, n), 11) / 10;
%!  steps = {
%!    {@RWGaussAperture, 0.004, 0.001, -0.0005, 0.5},           true
%!    {'RWTilt', 1e-4, -2e-4},                                  true
%!    {@RWLens, 0.5, 0.001, -0.0005},                           false
%!    {'RWAxicon', 3.1, 1.5, 0.001, -0.0005},                   false
%!    {'RWZernike', 4, -2, 0.004, 1.5},                         true
%!    {'RWCircAperture', 0.0045, 0.001, -0.0005},               true
%!    {'RWCircScreen', 0.0005, 0, 0},                           true
%!    {'RWRectAperture', 0.008, 0.006, 0.001, -0.0005, 30},     true
%!    {'RWRectScreen', 0.001, 0.0005, 0, 0, 10},                true
%!    {'RWGaussScreen', 0.001, 0.001, 0, 0.5},                  true
%!    {'RWSuperGaussAperture', 0.004, 4, 0, 0, 1},              true
%!    {'RWSuperGaussScreen', 0.0005, 2, 0, 0, 0.5},             true
%!    {'RWIntAttenuator', 0.7},                                 true
%!    {'RWRandomPhase', 7, 3},                                  true
%!    {'RWMultPhase', profile},                                 true
%!    {'RWMultIntensity', profile},                             true
%!    {'RWGain', 1, 0.5, 2},                                    true
%!    {'RWSubPhase', profile},                                  true
%!    {'RWSubIntensity', profile},                              true
%!    {'RWRandomIntensity', 7},                                 true
%!    {'RWZernikeSeries', [0.1; -0.2; 0.3; 0.05], 0.004},       true
%!    {'RWReflectMultilayer', 1, 1, 1.52 + 0.01i, [1.38; 2.1 - 0.1i], [1e-7; 5e-8], 0.3},  true
%!    {'RWTransmitMultilayer', 0, 1, 1.52, [1.38; 2.1], [1e-7; 5e-8], 0.2},              true
%!    {'RWGaussHermite', 2, 1, 1, 0.002},                                                true
%!    {'RWTurbulence', 0.002, 0.05, 1e-4, 9},                                            false
%!  };
%!endfunction

%!function systems = fused_systems (n, spherical)
%!  ## Runs of one to six pointwise steps (the table taken in turn, so that every step
%!  ## meets others on both sides), alone, before and after RWForvard, between two of
%!  ## them, beside steps that take no part (RWNormal, RWFresnel, RWFieldFFT).
%!  pool = pointwise_steps (n);
%!  if (spherical)
%!    pool = pool([pool{:, 2}], 1);
%!  else
%!    pool = pool(:, 1);
%!  end
%!  take = @(first, count) pool(mod (first + (0:count-1), numel (pool)) + 1)';
%!  ## a run between RWFieldFFT's transforms, without the steps that refuse the spectral domain
%!  spectral = @(run) run(! cellfun (@(step) strcmp (step{1}, 'RWTurbulence'), run));
%!  next = 0;
%!  prop = {@RWForvard, 0.1};
%!  systems = {};
%!  for len = 1:6
%!    ## each run of `len` steps starts where the last one ended
%!    a = take (next, len); b = take (next + len, len); c = take (next + 2 * len, len);
%!    d = take (next + 3 * len, 7 - len);
%!    next += 2 * len + 7;
%!    systems(end+1:end+6) = {a, [a, {prop}], [{prop}, b], [b, {prop}, d, {prop}], ...
%!                            [{prop}, c, {{'RWNormal'}}, a, {{'RWFresnel', 0.1}}, d(1)], ...
%!                            [c, {{'RWFieldFFT', 1}}, spectral(b), {prop}, spectral(a), {{'RWFieldFFT', -1}}]};
%!  end
%!endfunction

%!test
%! ## Pointwise steps fused into one pass and into RWForvard's passes: the bits of the
%! ## commands one by one, field and power, for every table of runs, complex and real
%! ## input, normal and spherical coordinates, at 1, 2, 3 and 7 threads.
%! unwind_protect
%!   n = 320;   # blocks of columns that the threads share and stretches that do not divide them
%!   S = RWLensForvard (1, 0.4, rw_random_field (n, 'real'));
%!   inputs = {rw_random_field(n, 'complex'), false, 'complex'
%!             rw_random_field(n, 'real'), false, 'real'
%!             S, true, 'spherical'};
%!   for i = 1:rows (inputs)
%!     F = inputs{i, 1};
%!     keep = F + 0;
%!     systems = fused_systems (n, inputs{i, 2});
%!     for s = 1:numel (systems)
%!       [G, Q, message] = one_by_one (systems{s}, F, 2);
%!       assert (message, '', message);
%!       for threads = [1 2 3 7]
%!         setenv ('RAYWRIGHT_THREADS', num2str (threads));
%!         [H, P] = RWSystem (systems{s}, F, 2);
%!         assert (isequal (bits (H), bits (G)) && isequal (bits (P), bits (Q)), ...
%!                 sprintf ('%s input, system %d, %d threads', inputs{i, 3}, s, threads));
%!       end
%!       unsetenv ('RAYWRIGHT_THREADS');
%!     end
%!     assert (isequal (bits (F), bits (keep)), 'the input changed');
%!   end
%! unwind_protect_cleanup
%!   unsetenv ('RAYWRIGHT_THREADS');
%! end_unwind_protect

%!test
%! ## A fused step refuses as it refuses alone, named by its own number, in a run and
%! ## in a run taken by RWForvard before and after it.
%! S = RWLensForvard (1, 0.4, rw_random_field (16, 'real'));
%! cases = {
%!   {{'RWGain', 1, 0.5, 2}, {'RWTilt', 0, 0}, {'RWLens', 1, 0, 0}},                 'step 3 (RWLens): No spherical coordinates allowed. Use RWConvert first'
%!   {{'RWGain', 1, 0.5, 2}, {'RWAxicon', 3, 1.5, 0, 0}, {'RWForvard', 1}},          'step 2 (RWAxicon): No spherical coordinates allowed. Use RWConvert first'
%!   {{'RWForvard', 1}, {'RWIntAttenuator', 0.5}, {'RWLens', 1, 0, 0}},              'step 3 (RWLens): No spherical coordinates allowed. Use RWConvert first'
%! };
%! for k = 1:rows (cases)
%!   rw_assert_error (@() RWSystem (cases{k, 1}, S), cases{k, 2});
%! end
