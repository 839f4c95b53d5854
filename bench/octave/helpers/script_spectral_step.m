% G = script_spectral_step (z, S, size, lambda)
% The spectral propagation a user writes in Octave: fft2, centred Fresnel transfer function
% exp(-i pi lambda z (fx^2 + fy^2)), ifft2; no constant phase. S holds N x N samples on a
% grid of side `size`.
function G = script_spectral_step (z, S, size, lambda)
  n = rows (S);
  [fx, fy] = meshgrid (((0:n-1) - floor (n / 2)) / size);
  H = exp (-1i * pi * lambda * z * (fx .^ 2 + fy .^ 2));
  G = ifft2 (ifftshift (fftshift (fft2 (S)) .* H));
end
