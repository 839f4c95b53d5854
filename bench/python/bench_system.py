"""RWSystem against the loop of commands in Python, side by side in one run: the gallery
resonator's round trip with its gain sheet, 80 times with the circulating power read after
each trip, at N = 1024 and 2048 on the default threads; same bits, time ratio.
    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_system.py"""
import time

import numpy as np

import raywright as rw

ISAT, GAIN, LG, A, RM, L, SIZE, TRIPS = 0.05, 0.5, 1, 1.5e-3, 4, 1, 0.008, 80


def loop_of_commands(F, n):
    P = np.zeros(TRIPS)
    for k in range(TRIPS):
        F = rw.RWGain(ISAT, GAIN, LG, F)
        F = rw.RWCircAperture(A, 0, 0, F)
        F = rw.RWLens(RM / 2, 0, 0, F)
        F = rw.RWForvard(L, F)
        F = rw.RWCircAperture(A, 0, 0, F)
        F = rw.RWLens(RM / 2, 0, 0, F)
        F = rw.RWForvard(L, F)
        I = rw.RWIntensity(0, F)
        P[k] = np.cumsum(I.ravel(order="F"))[-1] * (SIZE / n) ** 2  # Octave's sum order
    return F, P


half = [(rw.RWCircAperture, A, 0, 0), (rw.RWLens, RM / 2, 0, 0), (rw.RWForvard, L)]
steps = [(rw.RWGain, ISAT, GAIN, LG)] + half + half
print("Gallery resonator, %d round trips with RWGain and the power read-out, default threads" % TRIPS)
print("%6s %10s %10s %7s %10s" % ("N", "loop [s]", "system [s]", "ratio", "same bits"))
for n in (1024, 2048):
    F = rw.RWTilt(2e-4, 1e-4, rw.RWGaussAperture(1e-3, 6e-4, -4e-4, 0.01, rw.RWBegin(SIZE, 1e-6, n)))
    loop, system = [], []
    for _ in range(2):
        t = time.perf_counter(); G, Q = loop_of_commands(F, n); loop.append(time.perf_counter() - t)
        t = time.perf_counter(); H, P = rw.RWSystem(steps, F, TRIPS); system.append(time.perf_counter() - t)
    same = G.tobytes(order="F") == H.tobytes(order="F") and Q.tobytes() == P.tobytes()
    print("%6d %10.2f %10.2f %7.3f %10d" % (n, min(loop), min(system), min(system) / min(loop), same), flush=True)
print("times: the better of two alternating runs")
