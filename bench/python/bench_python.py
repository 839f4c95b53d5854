# raywright.RWForvard from Python against the NumPy transfer-function script (numpy.fft
# fft2, fftshift, exp of the Fresnel transfer function, ifft2) at N = 1024 and 2048,
# timed in alternating pairs in one run (median), and the cost of one call at N = 8.
#   PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_python.py [N ...]
import sys
import timeit

import numpy as np

import raywright as rw


def numpy_forvard(z, F):
    """The spectral propagation a NumPy user writes: the N x N samples of RWForvard(z, F)."""
    n = F.shape[0]
    size, lam = F[0, n].real, F[1, n].real
    fx, fy = np.meshgrid((np.arange(n) - n // 2) / size, (np.arange(n) - n // 2) / size)
    H = np.exp(-1j * np.pi * lam * z * (fx**2 + fy**2))
    S = np.fft.ifft2(np.fft.ifftshift(np.fft.fftshift(np.fft.fft2(F[:, :n])) * H))
    return S * np.exp(2j * np.pi * abs(z) / lam)


def paired_medians(a, b, runs):
    ta, tb = [], []
    for _ in range(runs):
        ta.append(timeit.timeit(a, number=1))
        tb.append(timeit.timeit(b, number=1))
    return float(np.median(ta)), float(np.median(tb))


def main(sizes):
    print("RWForvard against the NumPy script (median of alternating pairs, one thread each)")
    print("%6s %12s %12s %8s %16s" % ("N", "raywright s", "numpy s", "ratio", "max |I - I_np|"))
    for n in sizes:
        F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, n))
        ours, script = rw.RWForvard(0.5, F), numpy_forvard(0.5, F)  # warm-up, plans made
        # Intensities: the constant phase differs by the toolbox's decimal 2 pi.
        diff = np.max(np.abs(np.abs(ours[:, :n]) ** 2 - np.abs(script) ** 2))
        t_rw, t_np = paired_medians(lambda: rw.RWForvard(0.5, F), lambda: numpy_forvard(0.5, F), 7)
        print("%6d %12.4f %12.4f %8.3f %16.2e" % (n, t_rw, t_np, t_rw / t_np, diff))
    print("goal: ratio at most 0.3")
    print()
    F = rw.RWBegin(0.01, 1e-6, 8)
    calls = [
        ("RWForvard(0.1, F)", lambda: rw.RWForvard(0.1, F)),
        ("RWIntAttenuator(0.5, F)", lambda: rw.RWIntAttenuator(0.5, F)),
        ("RWStrehl(F)", lambda: rw.RWStrehl(F)),
        ("RWBegin(0.01, 1e-6, 8)", lambda: rw.RWBegin(0.01, 1e-6, 8)),
        ("numpy.zeros((8, 9), complex, order='F')", lambda: np.zeros((8, 9), complex, order="F")),
        ("F.copy()", lambda: F.copy()),
    ]
    print("One call at N = 8 (best of 7 runs of 20000 calls)")
    for label, call in calls:
        best = min(timeit.repeat(call, number=20000, repeat=7)) / 20000
        print("%-42s %8.2f us" % (label, best * 1e6))
    print("goal: a command's call at most 5 us")


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or [1024, 2048])
