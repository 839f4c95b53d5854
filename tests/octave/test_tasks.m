% Three everyday tasks written with the toolbox's answers (examples/task_*.m), each held
% to independent truth: the Strehl ratio of the pupil against the focus it forms, the
% diffraction-limited MTF, the symmetry astigmatism keeps; a resonator's mode against the
% Gaussian mode of the same mirrors; a grating's Talbot images.

%!shared examples
%! examples = fullfile (fileparts (which ('test_tasks')), '..', '..', 'examples');
%! addpath (examples);

%!test
%! ## The image of a point through an astigmatic f/4 lens. The focus over the ideal one is
%! ## |sum of the pupil's samples|^2 over the ideal's, which RWStrehl computes; astigmatism
%! ## at 0 degrees has the same MTF along x and along y (a lens defocused by RWForward's
%! ## own spacing would not); no aberration lifts the MTF above the ideal one, which lies
%! ## on the closed form of the circular pupil.
%! r = task_psf_mtf (512);
%! assert (r.centre_ratio, r.strehl, 0.1 * r.strehl);
%! assert (r.mtf_x, r.mtf_y, 3e-3);
%! assert (all (r.mtf_x <= r.mtf_ideal + 1e-6));
%! assert (r.mtf_ideal, r.mtf_closed_form, 1e-2);
%! assert (r.ee(end) > 0.95 && all (diff (r.ee) >= 0));
%! assert (interp1 (r.ee_ideal, r.radius, 0.8) < interp1 (r.ee, r.radius, 0.8));

%!test
%! ## A plane-concave resonator with wide apertures: its fundamental is the Gaussian mode
%! ## of the two mirrors, 2 w0 across on the plane mirror with M^2 = 1; the next pair is
%! ## degenerate and loses more.
%! r = task_resonator_mode (128);
%! assert (r.d4sigma, 2 * r.w0 * [1 1], 0.01 * 2 * r.w0);
%! assert (r.m2, [1 1], 1e-2);
%! assert (r.loss(1) > 0 && r.loss(1) < r.loss(2));
%! assert (r.loss(2), r.loss(3), 1e-3 * r.loss(2));

%!test
%! ## A binary grating on whole periods: exact images at z_T and, shifted by half a
%! ## period, at z_T / 2; RWSampling told it is periodic passes RWForvard and not RWFresnel.
%! r = task_talbot (256);
%! assert (r.talbot_error < 1e-12 && r.half_error < 1e-12);
%! assert (r.forvard_ok && ! r.fresnel_ok);

%!test
%! ## Typed as the README shows them, the tasks print their summary and nothing else (no
%! ## ans of the whole result).
%! for task = {'task_psf_mtf (256)', 'task_resonator_mode (64)'}
%!   printed = evalc (task{1});
%!   assert (! isempty (strfind (printed, 'round trip')) || ! isempty (strfind (printed, 'Strehl')), ...
%!           'no summary: [%s]', printed);
%!   assert (numel (strsplit (strtrim (printed), "\n")) <= 3, printed);
%!   assert (isempty (strfind (printed, 'ans')), printed);
%! end
