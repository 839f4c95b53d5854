% Three everyday tasks written with the toolbox's answers (examples/task_*.m), each held
% to independent truth: the Strehl ratio of the pupil against the focus it forms, the
% diffraction-limited MTF, the symmetry astigmatism keeps; a resonator's mode against the
% Gaussian mode of the same mirrors; a grating's Talbot images.

%!shared examples
%! examples = fullfile (fileparts (which ('test_tasks')), '..', '..', 'examples');
%! addpath (examples);

%!test
%! ## The image of a point through an astigmatic 25 mm f/4 lens at full size. Its Strehl
%! ## ratio, 80% radius and MTF at 50 cycles/mm within 0.5% of the continuous pupil's, by
%! ## quadrature with no grid in either plane (rw_lens_reference). The focus over the ideal
%! ## one is |sum of the pupil's samples|^2 over the ideal's, which RWStrehl computes;
%! ## astigmatism at 0 degrees has the same MTF along x and along y; no aberration lifts
%! ## the MTF above the ideal one, which lies on the closed form of the circular pupil.
%! r = task_psf_mtf (512);
%! ref = rw_lens_reference (550e-9, 25e-3, 25e-3 / 4, 0.3, 5e4, 0.8);
%! assert (r.strehl, ref.strehl, 5e-3 * ref.strehl);
%! assert (r.ee80_radius, ref.ee_radius, 5e-3 * ref.ee_radius);
%! assert (r.mtf50, [ref.mtf_x, ref.mtf_y], 5e-3 * ref.mtf_x);
%! assert (r.centre_ratio, r.strehl, 1e-12 * r.strehl);
%! assert (r.mtf_x, r.mtf_y, 1e-12);
%! assert (all (r.mtf_x <= r.mtf_ideal + 1e-6));
%! assert (r.mtf_ideal, r.mtf_closed_form, 5e-3);
%! assert (r.ee(end) > 0.98 && all (diff (r.ee) >= 0));
%! v80 = fzero (@(v) 1 - besselj (0, v) ^ 2 - besselj (1, v) ^ 2 - 0.8, 2.8);   # the Airy law's 80%
%! assert (r.ee80_radius_ideal, v80 * 550e-9 * 4 / pi, 1e-3 * r.ee80_radius_ideal);

%!test
%! ## A plane-concave resonator with wide apertures: its fundamental is the Gaussian mode
%! ## of the two mirrors, 2 w0 across on the plane mirror with M^2 = 1; the next pair is
%! ## degenerate and loses more.
%! r = task_resonator_mode (128);
%! assert (r.d4sigma, 2 * r.w0 * [1 1], 0.01 * 2 * r.w0);
%! assert (r.m2, [1 1], 1e-2);
%! assert (r.loss(1) > 0 && r.loss(1) < r.loss(2));
%! assert (r.loss(2), r.loss(3), 1e-3 * r.loss(2));
%! ## On 256 samples RWForvard's periodic grid would carry a tilted copy of the mode
%! ## round it, with less loss: the fundamental's spectrum stays near zero frequency.
%! r = task_resonator_mode (256);
%! spectrum = abs (fftshift (fft2 (r.mode(:, 1:256)))) .^ 2;
%! [fx, fy] = meshgrid (-128:127);
%! assert (sum (spectrum(hypot (fx, fy) > 32)) / sum (spectrum(:)) < 1e-3);
%! assert (r.d4sigma, 2 * r.w0 * [1 1], 0.01 * 2 * r.w0);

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
