"""The pointwise steps of a system in one pass, in Python, side by side in one run: the
gallery resonator's round trip (RWGain, aperture, lens, RWForvard, aperture, lens,
RWForvard) through RWSystem against its two RWForvard steps alone through RWSystem, and
a round trip of RWModes' resonator (mirror profile, lens, RWForvard) against its
RWForvard alone, at N = 1024 and 2048 on the default threads. A round trip's time is the
difference of one call with 60 repeats and one with 10, over 50 (without the call's own
start); each call's time the median of ten, alternating with the other system.
    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_fused_steps.py"""
import time

import numpy as np

import raywright as rw

ISAT, GAIN, LG, A, RM, L, SIZE, FEW, MANY = 0.05, 0.5, 1, 1.5e-3, 4, 1, 0.008, 10, 60


def timed(steps, F, repeats):
    t = time.perf_counter()
    rw.RWSystem(steps, F, repeats)
    return time.perf_counter() - t


half = [(rw.RWCircAperture, A, 0, 0), (rw.RWLens, RM / 2, 0, 0), (rw.RWForvard, L)]
gallery = [(rw.RWGain, ISAT, GAIN, LG)] + half + half
print("%-34s %6s %12s %12s %7s %9s" % ("round trip", "N", "steps [ms]", "RWForvard", "ratio", "ratio 60"))
for n in (1024, 2048):
    F = rw.RWTilt(2e-4, 1e-4, rw.RWGaussAperture(1e-3, 6e-4, -4e-4, 0.01, rw.RWBegin(SIZE, 1e-6, n)))
    mirror = rw.RWIntensity(0, rw.RWCircAperture(0.4 * SIZE, 0, 0, rw.RWBegin(SIZE, 1e-6, n)))
    resonator = [(rw.RWMultIntensity, mirror), (rw.RWLens, L / 2, 0, 0), (rw.RWForvard, L)]
    cases = [("gallery (7 steps, 2 RWForvard)", gallery, [(rw.RWForvard, L)] * 2),
             ("RWModes resonator (3 steps)", resonator, [(rw.RWForvard, L)])]
    for name, steps, propagations in cases:
        runs = {(which, r): [] for which in (0, 1) for r in (FEW, MANY)}
        for _ in range(10):
            for r in (FEW, MANY):
                runs[0, r].append(timed(steps, F, r))
                runs[1, r].append(timed(propagations, F, r))
        t = {key: float(np.median(v)) for key, v in runs.items()}
        trip = [(t[w, MANY] - t[w, FEW]) / (MANY - FEW) for w in (0, 1)]
        print("%-34s %6d %12.2f %12.2f %7.3f %9.3f" % (name, n, 1e3 * trip[0], 1e3 * trip[1], trip[0] / trip[1],
                                                      t[0, MANY] / t[1, MANY]), flush=True)
print("per round trip; RWForvard: the same call with the RWForvard steps alone; ratio 60: of the calls with 60 repeats")
