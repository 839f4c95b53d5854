function F = rw_field (samples, size, lambda)
  % A field built by hand from an N x N matrix of samples (parameter column appended).
  if (nargin < 2)
    size = 0.01;
  end
  if (nargin < 3)
    lambda = 1e-6;
  end
  n = rows (samples);
  F = complex (zeros (n, n + 1));
  F(:, 1:n) = samples;
  F(1:3, n + 1) = [size; lambda; n];
end
