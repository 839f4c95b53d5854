% RWTurbulencePath  The steps of a path through turbulence for RWSystem, its r0 and Rytov variance.
%
%   steps = RWTurbulencePath(L, Cn2, screens, seed, L0, l0, Fin)
%   [steps, P] = RWTurbulencePath(L, Cn2, screens, seed, L0, l0, Fin, 'periodic')
%
%   L        path length, > 0, the grid's length unit
%   Cn2      the refractive-index structure constant Cn^2 (length^(-2/3)), >= 0; or a
%            profile, a K x 2 matrix [z, Cn2] of K >= 2 samples at increasing z from
%            the source (z = 0) to the receiver (z = L), linear between the samples and
%            constant beyond the first and the last
%   screens  the number of phase screens, a whole number from 1 to 10000
%   seed     seed of the first screen; screen i takes seed + i - 1 (RWTurbulence)
%   L0, l0   outer and inner scale of every screen (Inf and 0 for none)
%   Fin      the field the path will be run on: its wavelength sets k = 2*pi/lambda,
%            its grid the absorbing edge (the field itself is not changed or kept)
%   'periodic'  leave out the absorbing edge
%
%   The path is cut into `screens` equal slabs of dz = L/screens, each with one screen
%   at its centre that carries the slab's turbulence, r0 = (0.423 k^2 int_slab Cn^2
%   dz)^(-3/5) at the field's wavelength: the steps are
%     {'RWForvard', dz/2}, edge, {'RWTurbulence', r0_1, L0, l0, seed}, {'RWForvard', dz},
%     edge, {'RWTurbulence', r0_2, ...}, ..., {'RWForvard', dz/2}, edge
%   (screens + 1 propagations), edge = {'RWSuperGaussAperture', 0.45*size, 8, 0, 0, 1},
%   the absorbing super-Gaussian exp(-(r/(0.47 size))^16) of Schmidt (Numerical
%   Simulation of Optical Wave Propagation, SPIE 2010, section 9.5). A slab without
%   turbulence has no screen. It is an ordinary list: insert your own steps (a lens, an
%   aperture, a receiver) and run it with RWSystem(steps, F).
%
%   P holds what the path means for its light (k at Fin's wavelength):
%     r0              plane-wave Fried parameter, (0.423 k^2 int_0^L Cn^2 dz)^(-3/5)
%     r0_spherical    spherical wave (source at z = 0): (0.423 k^2 int Cn^2 (z/L)^(5/3) dz)^(-3/5)
%     rytov           plane-wave Rytov variance sigma_R^2 = 2.25 k^(7/6) int Cn^2 (L - z)^(5/6) dz,
%                     1.23 Cn^2 k^(7/6) L^(11/6) for a constant Cn^2: weak turbulence
%                     below about 0.3, where the scintillation index of a plane wave
%                     near the axis is sigma_R^2
%     rytov_spherical beta_0^2 = 2.25 k^(7/6) int Cn^2 (z/L)^(5/6) (L - z)^(5/6) dz,
%                     0.496 Cn^2 k^(7/6) L^(11/6): a point source's scintillation index
%                     in weak turbulence
%     z, r0_screens, seeds   the screens' positions, r0 (Inf: no screen) and seeds
%     distances       the screens + 1 propagation distances
%   The coherence radius of the received plane wave is rho0 = r0 / 2.1.
%
%   Which set-up for which source:
%   - A collimated beam (a Gaussian beam, a plane wave cut by an aperture) that stays
%     inside the grid: the default, with the absorbing edge; the light scattered to
%     the edge is taken away instead of coming back from the other side of the
%     periodic grid. Judge the beam inside 0.45 size only.
%   - An unbounded plane wave: the default too, judged near the axis (within a
%     quarter of the grid): the edge's diffraction reaches in by about sqrt(lambda L)
%     and by the light the screens scatter, lambda L / r0. With 'periodic' the wave
%     and the screens' FFT parts are periodic, but their subharmonics and tilt are
%     not, and the edge of the grid then scatters.
%   - A point source (spherical wave) needs a grid that grows with the beam, which
%     the spectral propagator of a fixed grid does not give: on a fixed grid take a
%     Gaussian source whose far field fills the grid at the receiver, waist w0 =
%     lambda L/(pi W) for a width W of about a quarter of the grid, and a spacing that
%     resolves it (over 2 km at 1 um: W = 0.3 m, w0 = 2.1 mm, N = 1024 of 1.2 mm; its
%     scintillation near the axis is 0.9 of beta_0^2, 0.94 by theory for that beam).
%
%   What the grid needs (Schmidt, chapter 9): spacing dx well below the smallest r0
%   of the screens and the plane-wave r0 (3 to 10 samples across r0), and below the
%   Fresnel scale sqrt(lambda L)/4; a side holding the beam, its diffraction and the
%   spread by turbulence, about D_beam + 2 lambda L/r0; each propagation of dz within
%   the spectral method's sampling, N dx^2 >= lambda dz (RWSampling(dz, F) judges
%   one); and slabs weak on their own: the Rytov variance of one slab well below the
%   path's (more screens for strong turbulence, at least 10 for rytov near 1).
%
%   Errors: "L must be a positive, finite path length."; "Cn2 must be a constant >= 0
%   or a profile [z, Cn2] of two columns."; "The z of a Cn2 profile must be finite and
%   increasing."; "The Cn2 of a profile must be finite and >= 0."; "The number of
%   screens must be a whole number from 1 to 10000."; "The seeds seed .. seed +
%   screens - 1 must not pass 2^53."; "The option must be 'periodic'."; and those of
%   RWTurbulence for seed, L0, l0 and the field.
%
%   Example (a Gaussian beam of 2 cm over 2 km, 1 um, Cn2 = 1e-15, 10 screens):
%     F = RWGaussAperture(0.02, 0, 0, 1, RWBegin(0.6, 1e-6, 512));
%     [steps, P] = RWTurbulencePath(2000, 1e-15, 10, 1, Inf, 0, F);
%     P.rytov, P.r0                       % 0.12 and 0.12 m
%     G = RWSystem(steps, F);             % the beam at the receiver
%     RWShow(G)
%
%   See also RWTurbulence, RWSystem, RWForvard, RWSuperGaussAperture, RWSampling.

% Python example
%     import numpy as np
%     import raywright as rw
%     F = rw.RWGaussAperture(0.02, 0, 0, 1, rw.RWBegin(0.6, 1e-6, 512))
%     steps, P = rw.RWTurbulencePath(2000, 1e-15, 10, 1, np.inf, 0, F)
%     print(P["rytov"], P["r0"])          # 0.12 and 0.12 m
%     G = rw.RWSystem(steps, F)           # the beam at the receiver
%     rw.show(G)
