% Soak: every built command called hundreds of times in one process on a small field,
% succeeding and failing with each of its messages, and a few calls at N = 1024 for the
% commands with scratch memory and kept transform plans. Once warmed up, resident memory
% must stay flat.
%
% Bound: resident memory (VmRSS) may grow by at most 1 MiB over the four measured
% cycles. Each cycle repeats every small case 100 times, so a case runs 400 times: the
% smallest leak aimed at, one 16 x 16 block of samples (4 KiB) per call of a single case,
% adds 1.6 MiB or more, and one N = 1024 field or scratch plane (16 MiB) kept by any
% large call exceeds the bound at once. ctest runs this suite with every block of 4 KiB
% or more mapped on its own (glibc.malloc.mmap_threshold), so that freed blocks go back
% to the system and resident memory follows the memory in use; otherwise the free space
% that the large calls leave in the heap absorbs a slow leak unseen. Without a leak the
% figure grows by about 120 KiB during the first measured cycle and then not at all: the
% two warm-up cycles let the host, the plan caches and the allocator reach their working
% size, and the bound leaves eight times that for the host's own bookkeeping. Resident
% memory does not depend on how busy the machine is, so the bound holds on a loaded or a
% two-core machine. Under AddressSanitizer freed blocks wait in quarantine: there each
% case runs a few times and the bound is not applied.

%!function kib = resident_kib ()
%!  kib = str2double (regexp (fileread ('/proc/self/status'), 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
%!endfunction

%!function c = soak_case (name, args, nout, message, prints)
%!  ## message: '' for a call that succeeds, '*' for any failure, else the exact text;
%!  ## prints: the call prints the banner (a wrong count), captured to keep the log clean.
%!  c = struct ('name', name, 'args', {args}, 'nout', nout, 'message', message, ...
%!              'prints', nargin > 4 && prints);
%!endfunction

%!function cases = small_cases ()
%!  ## Successes (fields real and complex), the frame's failures from the record and
%!  ## each command's own failures, on 16 x 16 fields.
%!  F = RWBegin (0.01, 1e-6, 16);
%!  Z = rw_field (zeros (16));
%!  S = F; S(4, end) = 2;                      # spherical coordinates
%!  F8 = RWBegin (0.01, 1e-6, 8);
%!  wide = RWBegin (0.02, 1e-6, 16);
%!  red = RWBegin (0.01, 2e-6, 16);
%!  index = [1.38; 2.1 - 0.1i]; thick = [1e-7; 5e-8];
%!  stack = @(P, N0, Ns, N, d, Th) {P, N0, Ns, N, d, Th, F};
%!  phase_message = 'Input phase array must be square and must have equal dimensions as the input field.';
%!  intensity_message = 'Input intensity array must be square and must have equal dimensions as the input field.';
%!  own = {
%!    'RWBegin', {0.01, 1e-6, 6}, 'Grid dimension must be larger than 8x8 points.'
%!    'RWBegin', {0.01, 1e-6, 9}, 'Grid dimension must be an even number.'
%!    'RWBegin', {0.01, 1e-6, 2^40}, '*'
%!    'RWIntensity', {3, F}, ' flag must be 0, 1, or 2'
%!    'RWIntensity', {1, Z}, 'Cannot normalize: Zero beam power.'
%!    'RWNormal', {Z}, 'Zero beam power'
%!    'RWStrehl', {Z}, 'Zero beam power'
%!    'RWSubPhase', {ones(15), F}, phase_message
%!    'RWMultPhase', {ones(15), F}, phase_message
%!    'RWSubIntensity', {ones(15), F}, intensity_message
%!    'RWMultIntensity', {ones(15), F}, intensity_message
%!    'RWBeamMix', {5, F}, 'Input field 1 is not a Raywright field.'
%!    'RWBeamMix', {F, 5}, 'Input field 2 is not a Raywright field.'
%!    'RWBeamMix', {F, F8}, 'Unequal grid dimensions.'
%!    'RWBeamMix', {F, wide}, 'Input field(s) have unequal grid sizes.'
%!    'RWBeamMix', {F, S}, 'Input field(s) have spherical coordinates (use RWConvert first).'
%!    'RWPolarizer', {0, F, F8}, 'Input fields must have equal grid dimensions.'
%!    'RWPolarizer', {0, wide, F}, 'Input fields must have equal grid sizes.'
%!    'RWPolarizer', {0, F, red}, 'Input fields must have equal wave lengths.'
%!    'RWPolarizer', {0, F, S}, 'One of the input fields has spherical coordinates.'
%!    'RWPhaseUnwrap', {1, complex(ones(4), 1)}, 'Input phase array must have real elements.'
%!    'RWPhaseUnwrap', {1, ones(4, 5)}, 'Input phase array must be square.'
%!    'RWFieldFFT', {2, F}, 'Dir must be 1 (forward transform) or -1 (inverse transform).'
%!    'RWFresnel', {0, F}, 'Argument must be larger than zero.'
%!    'RWForward', {1, 0.01, 7, F}, 'The minimum grid-dimension of a Raywright field is 8'
%!    'RWForward', {1, 0.01, 1e9, F}, '*'
%!    'RWLensFresnel', {1, -1, F}, '2nd argument must be larger than zero.'
%!    'RWLensFresnel', {1, 2, F}, 'Cannot propagate behind the focus in RWLensFresnel (use RWLensForvard).'
%!    'RWSteps', {[1 2], 1, ones(16), F}, 'Z must be a real scalar.'
%!    'RWSteps', {0.1, 2i, ones(16), F}, 'Number of steps must be real scalar.'
%!    'RWSteps', {0.1, -1, ones(16), F}, 'Number of steps must be a positive number.'
%!    'RWSteps', {0.1, 1, ones(15, 16), F}, 'The complex refractive index array must be square and must have equal dimensions as the input field.'
%!    'RWSteps', {0.1, 1, ones(16), S}, 'Spherical coordinates not allowed. Use RWConvert first.'
%!    'RWLens', {1, 0, 0, S}, 'No spherical coordinates allowed. Use RWConvert first'
%!    'RWAxicon', {3.1, 1.5, 0, 0, S}, 'No spherical coordinates allowed. Use RWConvert first'
%!    'RWZernike', {-1, 0, 0.004, 1, F}, 'first argument must be larger than zero'
%!    'RWZernike', {2, 1, 0.004, 1, F}, 'argument must be larger than zero'
%!    'RWInterpol', {0.01, 2e9, 0, 0, 0, 1, F}, '*'
%!    'RWSpot', {Z}, 'Zero beam power'
%!    'RWSpot', {RWFieldFFT(1, F)}, 'Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT before measuring it.'
%!    'RWEncircledEnergy', {F}, ''
%!    'RWEncircledEnergy', {S, [], 0.001}, ''
%!    'RWEncircledEnergy', {F, [0.001, -1]}, 'Radii must not be negative or NaN.'
%!    'RWEncircledEnergy', {F, 'ab'}, 'Radii must be real numbers.'
%!    'RWEncircledEnergy', {F, 0.001, Inf, 0}, 'Centre x0, y0 must be finite.'
%!    'RWEncircledEnergy', {5, 0.001}, 'Input field is not a Raywright field.'
%!    'RWEncircledEnergy', {Z, 0.001}, 'Zero beam power'
%!    'RWEncircledEnergy', {F, [0.5 1.5], 0, 0, 'radius'}, 'Fractions must be between 0 and 1.'
%!    'RWEncircledEnergy', {F, [], 0, 0, 'radius'}, 'Give the fractions whose radii you want.'
%!    'RWEncircledEnergy', {F, 0.5, 0, 0, 'radii'}, 'The fifth argument must be ''radius'' (the radii that hold the fractions given).'
%!    'RWEncircledEnergy', {F, 0.5, 0, 0, 7}, 'The fifth argument must be ''radius'' (the radii that hold the fractions given).'
%!    'RWMTF', {Z}, 'Zero beam power'
%!    'RWMTF', {F, [1 Inf]}, 'Frequencies must be finite.'
%!    'RWMTF', {F, 1i}, 'Frequencies must be real numbers.'
%!    'RWMTF', {F, {1}}, 'Frequencies must be real numbers.'
%!    'RWMTF', {wide(:, [1:end-1, end, end])}, 'Input field is not a Raywright field.'
%!    'RWZernikeSeries', {[0 1], 0, F}, 'R must be a positive, finite radius.'
%!    'RWZernikeSeries', {[1 2; 3 4], 0.004, F}, 'c must be a real vector of coefficients (radians rms).'
%!    'RWZernikeSeries', {zeros(1, 1001), 0.004, F}, 'c may hold at most 1000 coefficients.'
%!    'RWZernikeSeries', {[0 NaN], 0.004, F}, 'c must hold finite coefficients.'
%!    'RWZernikeFit', {2.5, 0.004, F}, 'J must be a whole number of terms from 1 to 1000.'
%!    'RWZernikeFit', {3, 0.004, F, 'wave'}, 'The unit must be ''radians'', ''waves'' or ''length''.'
%!    'RWZernikeSeries', {[0 1], 0.004, F, 2}, 'The unit must be ''radians'', ''waves'' or ''length''.'
%!    'RWZernikeSeries', {[0 1], 0.004, F .* [ones(16), [1; 0; ones(14, 1)]], 'length'}, 'Wavelength must be positive and finite.'
%!    'RWZernikeFit', {3, -1, F}, 'R must be a positive, finite radius.'
%!    'RWZernikeFit', {6, 7e-4, F}, 'the disc holds 5 samples with light, fewer than the 6 terms to fit.'
%!    'RWSystem', {{{'RWLens', 'a', 0, 0}}, F}, 'step 1 (RWLens): Input must be real scalar.'
%!    'RWSystem', {{{'RWForvard', 0.1}, {'RWFoo'}}, F}, 'step 2 (RWFoo): No such command.'
%!    'RWSystem', {{{'RWForvard', 0.1}, {'RWLensForvard', 1, 0.5}, {'RWLens', 1, 0, 0}}, F, 3}, 'step 3 (RWLens): No spherical coordinates allowed. Use RWConvert first'
%!    'RWSystem', {{{'RWLens', 1, 0, 0}}, S}, 'step 1 (RWLens): No spherical coordinates allowed. Use RWConvert first'
%!    'RWPad', {9, F}, 'N2 must be an even whole number of at least 8.'
%!    'RWSampling', {0.1, F, 'tol', 2}, 'The tolerance after ''tol'' must be a real number between 0 and 1.'
%!    'RWSampling', {0.1, F, 'fields'}, 'Options must be ''field'', ''periodic'' or ''tol'' followed by a number.'
%!    'RWPad', {2e9, F}, '*'
%!    'RWAngularSpectrum', {0.1, S}, 'No spherical coordinates allowed. Use RWConvert first'
%!    'RWAngularSpectrum', {Inf, F}, 'z must be finite.'
%!    'RWCircApertureArea', {NaN, 0, 0, F}, 'R must be finite.'
%!    'RWCircApertureArea', {0.001, Inf, 0, F}, 'x_shift and y_shift must be finite.'
%!    'RWFocalPlane', {0, 0.002, 12, F}, 'Focal length f must be positive and finite.'
%!    'RWFocalPlane', {Inf, 0.002, 12, F}, 'Focal length f must be positive and finite.'
%!    'RWFocalPlane', {0.5, -0.002, 12, F}, 'Window size must be positive and finite.'
%!    'RWFocalPlane', {0.5, NaN, 12, F}, 'Window size must be positive and finite.'
%!    'RWFocalPlane', {0.5, 0.002, 7.9, F}, 'The minimum grid-dimension of a Raywright field is 8'
%!    'RWFocalPlane', {0.5, 0.002, 12, S}, 'No spherical coordinates allowed. Use RWConvert first'
%!    'RWFocalPlane', {0.5, 0.002, 12, F .* [ones(16), [1; -1; ones(14, 1)]]}, 'Wavelength must be positive and finite.'
%!    'RWFocalPlane', {0.5, 0.002, 12, F .* [ones(16), [0; ones(15, 1)]]}, 'Grid size must be finite and not zero.'
%!    'RWFocalPlane', {0.5, 0.002, 2e9, F}, '*'
%!    'RWTurbulence', {0, Inf, 0, 1, F}, 'r0 must be a positive, finite Fried parameter.'
%!    'RWTurbulence', {0.01, 0.001, 0.002, 1, F}, 'l0 must be smaller than L0.'
%!    'RWTurbulence', {0.01, Inf, 0, 1.5, F}, 'seed must be a whole number from 0 to 2^53.'
%!    'RWTurbulence', {0.01, Inf, 0, 1, S}, 'No spherical coordinates allowed. Use RWConvert first'};
%!  for name = {'RWReflectMultilayer', 'RWTransmitMultilayer'}
%!    own = [own; {
%!      name{1}, stack([1 2], 1, 1.5, index, thick, 0.3), 'Polarisation state must be a real scalar.'
%!      name{1}, stack(1, 1i, 1.5, index, thick, 0.3), 'Incident refractive index must be a real scalar.'
%!      name{1}, stack(1, 1, [1 2], index, thick, 0.3), 'Substrate refractive index must be a (complex) scalar.'
%!      name{1}, stack(1, 1, 1.5, index, thick, 1i), 'angle of incidence must be a real scalar.'
%!      name{1}, stack(1, 1, 1.5, index.', thick, 0.3), 'Expects one column in refractive index vector.'
%!      name{1}, stack(1, 1, 1.5, index, 1i * thick, 0.3), 'layer thickness must be a real vector'
%!      name{1}, stack(1, 1, 1.5, index, thick.', 0.3), 'Expects one column in layer thickness vector.'
%!      name{1}, stack(1, 1, 1.5, index, [thick; 1e-7], 0.3), 'Layer thickness and layer index vectors nust have equal lengths.'
%!      name{1}, stack(2, 1, 1.5, index, thick, 0.3), 'Polarization state must be 0 or 1.'}];
%!  end
%!
%!  record = rw_command_texts ();
%!  is_field = @(a) isnumeric (a) && rows (a) >= 5 && columns (a) == rows (a) + 1;
%!  cases = struct ('name', {}, 'args', {}, 'nout', {}, 'message', {}, 'prints', {});
%!  for r = rw_command_table ()
%!    good = rw_good_args (r.name);
%!    if (exist (r.name) != 3 || isempty (good))
%!      continue;
%!    end
%!    j = find (strcmp ({record.name}, r.name));
%!    if (! isempty (j))
%!      r = record(j);
%!    end
%!    complex_fields = good;
%!    for k = find (cellfun (is_field, good))
%!      complex_fields{k} = complex (real (good{k}), imag (good{k}));
%!    end
%!    cases(end+1) = soak_case (r.name, good, r.outputs, '');
%!    cases(end+1) = soak_case (r.name, complex_fields, r.outputs, '');
%!    cases(end+1) = soak_case (r.name, num2cell (zeros (1, r.inputs + 1)), r.outputs, r.input_message, true);
%!    cases(end+1) = soak_case (r.name, good, r.outputs + 1, r.output_message, true);
%!    if (! isempty (r.scalar_args))
%!      bad = good; bad{r.scalar_args(1)} = [1 2];
%!      cases(end+1) = soak_case (r.name, bad, r.outputs, 'Input must be real scalar.');
%!    end
%!    if (is_field (good{end}) && ! strcmp (r.name, 'RWBeamMix'))
%!      for bad_field = {'abc', good{end}(:, 1:end-1)}
%!        bad = good; bad{end} = bad_field{1};
%!        cases(end+1) = soak_case (r.name, bad, r.outputs, 'Input field is not a Raywright field.');
%!      end
%!    end
%!    for k = find (strcmp (own(:, 1), r.name))'
%!      cases(end+1) = soak_case (r.name, own{k, 2}, r.outputs, own{k, 3});
%!    end
%!  end
%!endfunction

%!function cases = large_cases ()
%!  ## The commands with scratch memory or kept plans at N = 1024, and failures that
%!  ## come after the output exists.
%!  n = 1024;
%!  F = RWBegin (0.01, 1e-6, n);
%!  G = complex (real (F), imag (F));
%!  cases = [soak_case('RWForvard', {0.1, F}, 1, ''), soak_case('RWForvard', {-0.1, G}, 1, ''), ...
%!           soak_case('RWFieldFFT', {1, F}, 1, ''), soak_case('RWFieldFFT', {-1, G}, 1, ''), ...
%!           soak_case('RWFieldFFT', {2, F}, 1, 'Dir must be 1 (forward transform) or -1 (inverse transform).'), ...
%!           soak_case('RWFresnel', {0.1, F}, 1, ''), ...
%!           soak_case('RWLensForvard', {1, 0.5, F}, 1, ''), soak_case('RWLensForvard', {1, 2, G}, 1, ''), ...
%!           soak_case('RWLensFresnel', {1, 0.5, F}, 1, ''), ...
%!           soak_case('RWLensFresnel', {1, 2, F}, 1, 'Cannot propagate behind the focus in RWLensFresnel (use RWLensForvard).'), ...
%!           soak_case('RWSteps', {0.01, 2, ones(n), F}, 1, ''), ...
%!           soak_case('RWForward', {0.1, 0.01, n, F}, 1, ''), ...
%!           soak_case('RWZernike', {2, 1, 0.004, 1, F}, 1, 'argument must be larger than zero'), ...
%!           soak_case('RWSpot', {F}, 1, ''), soak_case('RWMTF', {G}, 3, ''), ...
%!           soak_case('RWEncircledEnergy', {F}, 2, ''), ...
%!           soak_case('RWZernikeSeries', {[0.1 0.2 -0.3 0.4 0.1 -0.2], 0.004, F}, 1, ''), ...
%!           soak_case('RWZernikeFit', {10, 0.004, G}, 1, ''), ...
%!           soak_case('RWTurbulence', {0.001, 0.05, 1e-4, 3, F}, 1, ''), ...
%!           soak_case('RWTurbulence', {0.001, Inf, 0, 3, RWFieldFFT(1, G)}, 1, ...
%!                     'Field is in the spectral domain (fft_count 1); return it to the spatial domain with RWFieldFFT first.'), ...
%!           soak_case('RWSystem', {{{'RWForvard', 0.1}, {'RWLens', 1, 0, 0}}, F, 3}, 2, ''), ...
%!           soak_case('RWSystem', {{{'RWLensForvard', 1, 0.5}, {'RWForvard', 0.1}, {'RWLens', 1, 0, 0}}, G}, 1, ...
%!                     'step 3 (RWLens): No spherical coordinates allowed. Use RWConvert first'), ...
%!           soak_case('RWAngularSpectrum', {1e-4, F}, 1, ''), soak_case('RWAngularSpectrum', {-1e-4, G}, 1, ''), ...
%!           soak_case('RWCircApertureArea', {0.003, 1e-4, 0, F}, 1, '')];
%!  cases = cases(arrayfun (@(c) exist (c.name) == 3, cases));
%!endfunction

%!function run_cases (cases, repeats)
%!  for c = cases
%!    for k = 1:repeats
%!      raised = '';
%!      out = cell (1, c.nout);
%!      if (c.prints)
%!        evalc ('try, [out{:}] = feval (c.name, c.args{:}); catch err, raised = err.message; end');
%!      else
%!        try
%!          [out{:}] = feval (c.name, c.args{:});
%!        catch err
%!          raised = err.message;
%!        end
%!      end
%!      got = rw_strip_message (raised);
%!      if (strcmp (c.message, '*'))
%!        expected = ! isempty (got);
%!      else
%!        expected = strcmp (got, rw_strip_message (c.message));
%!      end
%!      if (! expected)
%!        error ('%s: expected "%s", got "%s"', c.name, c.message, got);
%!      end
%!    end
%!  end
%!endfunction

%!test
%! ## Every case ends as listed, so the soak below runs the paths it names, and every
%! ## recorded command is among them.
%! small = small_cases ();
%! missing = setdiff ({rw_command_texts().name}, {small.name});
%! assert (isempty (missing), ['not soaked: ' strjoin(missing, ', ')]);
%! run_cases (small, 1);
%! run_cases (large_cases (), 1);

%!test
%! ## Resident memory stays flat under load (the bound and its reason below).
%! small = small_cases ();
%! large = large_cases ();
%! sanitized = ! isempty (getenv ('ASAN_OPTIONS'));
%! repeats = 100;
%! if (sanitized)
%!   repeats = 5;   # every path still runs under the sanitizer, in a few seconds
%! end
%! for warm_up = 1:2
%!   run_cases (small, repeats / 2); run_cases (large, 1);
%! end
%! start = resident_kib ();
%! growth = zeros (1, 4);
%! for k = 1:numel (growth)
%!   run_cases (small, repeats); run_cases (large, 1);
%!   growth(k) = resident_kib () - start;
%! end
%! if (! sanitized)
%!   assert (max (growth) <= 1024, sprintf ('resident memory grew by %s KiB', mat2str (growth)));
%! end
