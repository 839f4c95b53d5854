"""A sweep over distances run by Python threads: each call releases the GIL while the
core computes, so the threads' own Python work runs meanwhile. Prints the on-axis
intensity of a round hole's diffraction pattern against the Fresnel number."""
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import raywright as rw

N, SIZE, LAM, RADIUS = 256, 0.01, 1e-6, 0.001
hole = rw.RWCircAperture(RADIUS, 0, 0, rw.RWBegin(SIZE, LAM, N))


def on_axis(z):
    F = rw.RWForvard(z, hole)
    return abs(F[N // 2, N // 2]) ** 2


fresnel_numbers = np.arange(1, 9)
distances = RADIUS**2 / (LAM * fresnel_numbers)
with ThreadPoolExecutor(max_workers=4) as pool:
    intensities = list(pool.map(on_axis, distances))

# On the axis of a round hole: I = 4 sin^2(pi N_F / 2), 0 for even Fresnel numbers.
for nf, z, value in zip(fresnel_numbers, distances, intensities):
    print("N_F = %d  z = %.4f m  I(0) = %.3f  closed form %.3f" % (nf, z, value, 4 * np.sin(np.pi * nf / 2) ** 2))
