function F = rw_random_field (n, kind)
  % A random field of n x n samples on a 0.01 grid, the same for the same n: complex, or
  % real as Octave holds RWBegin's (kind 'real').
  rand ("seed", n); randn ("seed", n);
  if (strcmp (kind, 'real'))
    F = zeros (n, n + 1);
    F(:, 1:n) = 1 + 0.3 * randn (n);
    F(1:3, n + 1) = [0.01; 1e-6; n];
  else
    F = rw_field (randn (n) + 1i * randn (n));
  end
end
