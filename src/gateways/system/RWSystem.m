% RWSystem  Runs a list of steps on a field, repeatedly, in one call.
%
%   Fout = RWSystem(steps, Fin)
%   Fout = RWSystem(steps, Fin, repeats)
%   [Fout, P] = RWSystem(steps, Fin, repeats)
%
%   steps    cell array of steps; each step is a cell whose first element names a
%            command ('RWLens' or @RWLens) followed by that command's arguments
%            without the field: {'RWCircAperture', a, 0, 0}, {@RWForvard, L}
%   Fin      the input field
%   repeats  how many times the steps run, in order (whole number >= 1; default 1)
%   Fout     the field after the last step of the last repeat
%   P        repeats x 1: P(k) is the power after repeat k, the sum of |F|^2 over
%            the samples times (size/N)^2 (summed in column-major order, as
%            sum(RWIntensity(0, F)(:)) does)
%
%   A step may be any command that takes the field as its last argument and returns
%   a field first: the elements, the propagators, RWConvert, RWFieldFFT, RWSteps,
%   the multilayers, RWInterpol, the profile commands (RWSubPhase, RWMultPhase,
%   RWSubIntensity, RWMultIntensity) and RWNormal (its field). The field stays in
%   the core from step to step, so a system costs the host one input and one output
%   however many steps and repeats it runs, and the results are bit for bit those of
%   the same commands called one by one. A call holds at most the input, the output
%   and one more field besides each step's own scratch.
%
%   Every step's arguments are checked as its command checks them before the first
%   step runs; checks that depend on the field at a step (spherical coordinates)
%   apply when the step runs. Messages name the step and the command, e.g.
%   "step 3 (RWLens): Input must be real scalar.". repeats that is not a whole number
%   fails with "Repeats must be a whole number.". [Fout, P] = RWSystem(steps, Fin) gives
%   P of the one run, as repeats = 1 does.
%
%   Ctrl-C ends a long run between two steps with "Interrupted (Ctrl-C) between steps;
%   the input is unchanged." (a KeyboardInterrupt with that text in Python).
%
%   Use it for a system applied many times (a resonator's round trips, a relay
%   repeated), or whenever a chain of steps on a large field costs more at the host
%   boundary than in the core (from N = 1024 on in Octave).
%
%   Example: a resonator's round trip, 200 times, with its power after each
%     trip = {{@RWCircAperture, 1.5e-3, 0, 0}, {@RWLens, 2, 0, 0}, {@RWForvard, 1}};
%     F = RWTilt(1e-4, 0, RWBegin(0.008, 1e-6, 256));
%     [F, P] = RWSystem([trip, trip], F, 200);
%     plot(P)
%
%   Threads: each step runs its command's threads; the result is the same for any
%   number of threads.
%
%   See also RWModes, RWForvard, RWLens, RWGain.

% Python example
%     import raywright as rw
%     trip = [(rw.RWCircAperture, 1.5e-3, 0, 0), (rw.RWLens, 2, 0, 0), (rw.RWForvard, 1)]
%     F = rw.RWTilt(1e-4, 0, rw.RWBegin(0.008, 1e-6, 256))
%     F, P = rw.RWSystem(trip + trip, F, 200)   # P: the power after each round trip, a 1-d array
