function r = rw_lens_reference (lambda, f, D, waves_rms, nu, ee_fraction)
  % The image of a lens of diameter D and focal length f with Noll's astigmatism at 0
  % degrees (waves_rms of wavefront, sqrt(6) rho^2 cos(2 theta)), computed from the
  % continuous round pupil by quadrature, with no grid in either plane: its Strehl ratio,
  % the MTF at the spatial frequencies nu along x and along y, and the radius holding
  % ee_fraction of the energy. A slow, plain reference for the focal-plane task.
  R = D / 2;
  phase = @(x, y) 2 * pi * waves_rms * sqrt (6) * ((x .^ 2 - y .^ 2) / R ^ 2);  % rho^2 cos(2 theta)

  % Pupil nodes: Gauss-Legendre in rho (weights rho drho), uniform in theta.
  [t, w] = gauss_legendre (40);
  rho = (t + 1) / 2; wr = w / 2 .* rho;
  nt = 96; theta = 2 * pi * (0:nt-1) / nt;
  [RHO, TH] = ndgrid (rho, theta);
  W = repmat (wr, 1, nt) * (2 * pi / nt) * R ^ 2;        % area weights, sum pi R^2
  X = R * RHO .* cos (TH); Y = R * RHO .* sin (TH);
  P = exp (1i * phase (X, Y));
  r.strehl = abs (sum (W(:) .* P(:))) ^ 2 / sum (W(:)) ^ 2;

  % OTF(s) = int P(x + s/2) conj(P(x - s/2)) over the overlap of the two shifted discs,
  % over the pupil's area; s = lambda f nu along x, then along y (the phase transposed).
  [t, w] = gauss_legendre (64);
  r.mtf_x = zeros (size (nu)); r.mtf_y = zeros (size (nu));
  for k = 1:numel (nu)
    s = lambda * f * nu(k);
    ymax = sqrt (R ^ 2 - (s / 2) ^ 2);
    yy = ymax * t; wy = ymax * w;
    sums = [0 0];
    for j = 1:numel (yy)
      xm = sqrt (R ^ 2 - yy(j) ^ 2) - s / 2;
      xx = xm * t; wx = xm * w;
      along_x = exp (1i * (phase (xx + s / 2, yy(j)) - phase (xx - s / 2, yy(j))));
      along_y = exp (1i * (phase (yy(j), xx + s / 2) - phase (yy(j), xx - s / 2)));
      sums += wy(j) * [sum(wx .* along_x), sum(wx .* along_y)];
    end
    r.mtf_x(k) = abs (sums(1)) / (pi * R ^ 2);
    r.mtf_y(k) = abs (sums(2)) / (pi * R ^ 2);
  end

  % Encircled energy: the amplitude A(u) = sum W P exp(-2i pi x.u / (lambda f)) on polar
  % focal nodes, rings of width lambda f / (16 D) with 3 Gauss-Legendre radii each and
  % 128 angles; the total energy is (lambda f)^2 pi R^2 (Parseval). The radius holding
  % ee_fraction is found on the cumulative energy at the ring edges by pchip.
  [t, w] = gauss_legendre (3);
  width = lambda * f / (16 * D); rings = 400; na = 128;
  alpha = 2 * pi * (0:na-1) / na;
  edges = width * (0:rings);
  energy = zeros (1, rings + 1);
  total = (lambda * f) ^ 2 * pi * R ^ 2;
  for k = 1:rings
    radii = edges(k) + width * (t + 1) / 2;
    [U, A] = ndgrid (radii, alpha);
    E = exp (-2i * pi * ((U(:) .* cos (A(:))) * X(:).' + (U(:) .* sin (A(:))) * Y(:).') / (lambda * f));
    I = reshape (abs (E * (W(:) .* P(:))) .^ 2, size (U));
    energy(k + 1) = energy(k) + sum ((width / 2) * w .* radii .* sum (I, 2) * (2 * pi / na));
    if (energy(k + 1) / total > ee_fraction + 0.05)
      break;
    end
  end
  energy = energy(1:k + 1) / total; edges = edges(1:k + 1);
  r.ee_radius = interp1 (energy, edges, ee_fraction, 'pchip');
end

function [t, w] = gauss_legendre (n)
  % Nodes and weights on [-1, 1] (Golub-Welsch).
  b = (1:n-1) ./ sqrt (4 * (1:n-1) .^ 2 - 1);
  [V, L] = eig (diag (b, 1) + diag (b, -1));
  [t, order] = sort (diag (L));
  w = 2 * V(1, order) .^ 2;
  t = t(:); w = w(:);
end
