"""The pointwise steps of a system in one pass, in Python, side by side in one run: the
gallery resonator's round trip (RWGain, aperture, lens, RWForvard, aperture, lens,
RWForvard) through RWSystem against its two RWForvard steps alone through RWSystem, and
a round trip of RWModes' resonator (mirror profile, lens, RWForvard) against its
RWForvard alone, at N = 1024 and 2048 on the default threads; 10 repeats in one call,
the better of five alternating runs.
    PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_fused_steps.py"""
import time

import numpy as np

import raywright as rw

ISAT, GAIN, LG, A, RM, L, SIZE, REPEATS = 0.05, 0.5, 1, 1.5e-3, 4, 1, 0.008, 10


def best(steps, F):
    t = time.perf_counter()
    rw.RWSystem(steps, F, REPEATS)
    return time.perf_counter() - t


half = [(rw.RWCircAperture, A, 0, 0), (rw.RWLens, RM / 2, 0, 0), (rw.RWForvard, L)]
gallery = [(rw.RWGain, ISAT, GAIN, LG)] + half + half
print("%-34s %6s %12s %12s %7s" % ("round trip", "N", "steps [ms]", "RWForvard", "ratio"))
for n in (1024, 2048):
    F = rw.RWTilt(2e-4, 1e-4, rw.RWGaussAperture(1e-3, 6e-4, -4e-4, 0.01, rw.RWBegin(SIZE, 1e-6, n)))
    mirror = rw.RWIntensity(0, rw.RWCircAperture(0.4 * SIZE, 0, 0, rw.RWBegin(SIZE, 1e-6, n)))
    resonator = [(rw.RWMultIntensity, mirror), (rw.RWLens, L / 2, 0, 0), (rw.RWForvard, L)]
    cases = [("gallery (7 steps, 2 RWForvard)", gallery, [(rw.RWForvard, L)] * 2),
             ("RWModes resonator (3 steps)", resonator, [(rw.RWForvard, L)])]
    for name, steps, propagations in cases:
        t_steps = t_prop = float("inf")
        for _ in range(5):
            t_steps = min(t_steps, best(steps, F))
            t_prop = min(t_prop, best(propagations, F))
        print("%-34s %6d %12.2f %12.2f %7.3f" % (name, n, 1e3 * t_steps / REPEATS, 1e3 * t_prop / REPEATS,
                                                t_steps / t_prop), flush=True)
print("per round trip; RWForvard: the same call with the RWForvard steps alone")
