% RWModes against every eigenvalue of the explicit round trip (N = 48) at every tolerance
% from 1e-4 to 1e-12: round and square mirrors of a stable resonator (their LG01 and
% TEM10/TEM01 pairs), from a plane wave and a tilted start, k = 3, 4 and 6: the round
% trips, the largest relative error of a loss and the difference of the pair's |g|.
%   octave --no-gui --norc --quiet --no-history bench/octave/bench_modes_pairs.m [build/mex]
1;
args = argv ();
if (isempty (args))
  addpath ('build/mex');
else
  addpath (args{1});
end
 n = 48; lambda = 1e-6; L = 1; dx = sqrt (lambda * L / n); a = 0.9e-3;
 F0 = RWBegin (n * dx, lambda, n);
 mirrors = {{'RWCircAperture', a, 0, 0}, {'RWRectAperture', 2 * a, 2 * a, 0, 0, 0}};
 starts = {F0, RWTilt(2e-4, 1e-4, F0)};
 for m = 1:2
   steps = {mirrors{m}, {'RWLens', 1, 0, 0}, {'RWForvard', L}};
   M = zeros (n^2);
   for c = 1:n^2, F = F0; F(:, 1:n) = 0; F(c) = 1; G = RWSystem (steps, F); M(:, c) = reshape (G(:, 1:n), [], 1); end
   e = eig (M); [~, o] = sort (abs (e), 'descend'); e = e(o);
   for tol = [1e-4 1e-6 1e-8 1e-10 1e-12]
     for s = 1:2, for k = [3 4 6]
       [V, g, t] = RWModes (steps, starts{s}, k, 'tol', tol);
       lossref = 1 - abs(e(1:k)).^2; loss = 1 - abs(g).^2;
       printf ("m%d tol %g s%d k%d: trips %3d  max rel loss err %.1e  pair |g2-g3| %.1e\n", m, tol, s, k, t, max(abs(loss./lossref-1)), abs(abs(g(2))-abs(g(3))));
     end, end
   end
 end
