% G = script_forvard (z, F)
% The Octave script equivalent of RWForvard(z, F): the spectral step and the constant phase
% of the distance; returns the N x N samples.
function G = script_forvard (z, F)
  n = rows (F); size = F(1, end); lambda = F(2, end);
  G = script_spectral_step (z, F(:, 1:n), size, lambda) * exp (2i * pi * abs (z) / lambda);
end
