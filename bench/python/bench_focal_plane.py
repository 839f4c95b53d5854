# raywright.RWFocalPlane against prysm's matrix DFT (prepare_executor, focus_dft) on the same
# pupil samples, side by side in one process: the Airy pattern on 128^2 and 256^2 windows
# from N = 512, 1024, 2048 (agreement with prysm and both against [2 J1(v)/v]^2), then the
# time of a reused call against prysm's prepared transform (apply only) and of a first call
# against prysm's build and apply, at 1024 -> 128 and 2048 -> 256, on the default threads
# and on one thread (each setting in a child process of its own: OpenBLAS reads its thread
# count when it loads); and RWMTF against prysm's mtf_from_psf at N = 2048.
#
#   PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_focal_plane.py \
#       --prysm PRYSM_SOURCE_TREE [--openblas DIR_WITH_libblas.so.3]
# (or PRYSM_SRC and RW_OPENBLAS in the environment, as `make bench` runs it; without prysm
# it says so and stops).
#
# prysm runs from its source tree on Debian's NumPy. Debian's NumPy over the reference BLAS
# makes prysm's products about 20x slower, so give it OpenBLAS: the folder of Debian's
# libopenblas0-pthread (/usr/lib/x86_64-linux-gnu/openblas-pthread once installed, or
# unpacked with `apt-get download libopenblas0-pthread; dpkg -x ...`). It is put on
# LD_LIBRARY_PATH of the children only; raywright uses no BLAS.
import argparse
import json
import os
import subprocess
import sys
import time

import numpy as np

CASES_AIRY = [(512, 128), (1024, 128), (2048, 128), (512, 256), (1024, 256), (2048, 256)]
CASES_TIME = [(1024, 128), (2048, 256)]
LAM = 0.55e-3  # mm
EFL = 100.0  # mm
SIZE = 10.0  # mm: the pupil grid
Q = 16  # focal samples per lambda f / D
SYSTEM_OPENBLAS = "/usr/lib/x86_64-linux-gnu/openblas-pthread"


def prysm_executor(N, n, window):
    from prysm.propagation.dft import prepare_executor
    # prysm: pupil dx and efl in mm, focal dx and wavelength in um.
    return prepare_executor(SIZE / N, N, 1e3 * window / n, n, 1e3 * LAM, EFL)


def airy(n, window, D):
    from scipy.special import j1
    u = (np.arange(n) - n // 2) * window / n
    v = np.pi * D * np.hypot(*np.meshgrid(u, u)) / (LAM * EFL)
    with np.errstate(invalid="ignore", divide="ignore"):
        a = (2 * j1(v) / v) ** 2
    a[v == 0] = 1
    return a


def child_airy():
    import raywright as rw
    rows = []
    for N, n in CASES_AIRY:
        D = SIZE / 2
        window = n * LAM * EFL / (Q * D)
        F = rw.RWCircAperture(D / 2, 0, 0, rw.RWBegin(SIZE, LAM, N))
        G = rw.RWFocalPlane(EFL, window, n, F)[:, :n]
        P = prysm_executor(N, n, window)(np.ascontiguousarray(F[:, :N]))
        # Our field is dx^2 / (i lambda f) times the sum, prysm's dx du / (lambda f) times it.
        mapped = G * (1j * (window / n) / (SIZE / N))
        field_error = np.max(np.abs(mapped - P)) / np.max(np.abs(P))
        I, Ip = np.abs(mapped) ** 2, np.abs(P) ** 2
        peak = Ip[n // 2, n // 2]
        reference = airy(n, window, D)
        rows.append(dict(N=N, n=n, field=field_error, intensity=np.max(np.abs(I - Ip)) / peak,
                         ours_airy=np.max(np.abs(I / I[n // 2, n // 2] - reference)),
                         prysm_airy=np.max(np.abs(Ip / peak - reference))))
    return rows


def best(fn, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return min(times)


def child_time(runs):
    import raywright as rw
    rows = []
    rng = np.random.default_rng(1)
    for N, n in CASES_TIME:
        D = SIZE / 2
        window = n * LAM * EFL / (Q * D)
        F = rw.RWCircAperture(D / 2, 0, 0, rw.RWBegin(SIZE, LAM, N))
        F = rw.RWZernikeSeries(np.concatenate([np.zeros(5), [1.9]]), D / 2, F)  # complex pupil
        pupil = np.ascontiguousarray(F[:, :N])
        executor = prysm_executor(N, n, window)
        rw.RWFocalPlane(EFL, window, n, F)
        executor(pupil)
        # Alternating rounds, best of each; a first call takes a focal length not seen yet.
        reused = {"ours": [], "prysm": []}
        first = {"ours": [], "prysm": []}
        for r in range(runs):
            reused["ours"].append(best(lambda: rw.RWFocalPlane(EFL, window, n, F), 1))
            reused["prysm"].append(best(lambda: executor(pupil), 1))
            f = EFL * (1 + 1e-6 * (r + 1) + rng.uniform(0, 1e-7))
            first["ours"].append(best(lambda: rw.RWFocalPlane(f, window, n, F), 1))
            first["prysm"].append(best(lambda: prysm_executor(N, n, window)(pupil), 1))
        rows.append(dict(N=N, n=n, **{"reused_" + k: min(v) for k, v in reused.items()},
                         **{"first_" + k: min(v) for k, v in first.items()}))
    # RWMTF against prysm's mtf_from_psf (numpy.fft of the intensity) on a focus at N = 2048.
    from prysm.otf import mtf_from_psf
    N = 2048
    F = rw.RWCircAperture(SIZE / 8, 0, 0, rw.RWBegin(SIZE, LAM, N))
    F = rw.RWFocalPlane(EFL, N * LAM * EFL / (8 * SIZE / 4), N, F)
    psf = np.abs(F[:, :N]) ** 2
    times = {"ours": [], "prysm": []}
    for _ in range(runs):
        times["ours"].append(best(lambda: rw.RWMTF(F), 1))
        times["prysm"].append(best(lambda: mtf_from_psf(psf, SIZE / N), 1))
    rows.append(dict(mtf_N=N, mtf_ours=min(times["ours"]), mtf_prysm=min(times["prysm"])))
    return rows


def run_child(mode, threads, args):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(p for p in [args.prysm, env.get("PYTHONPATH", "")] if p)
    if args.openblas:
        env["LD_LIBRARY_PATH"] = os.pathsep.join(p for p in [args.openblas, env.get("LD_LIBRARY_PATH", "")] if p)
    for name in ("RAYWRIGHT_THREADS", "OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS"):
        env.pop(name, None)
    if threads:
        env["RAYWRIGHT_THREADS"] = env["OPENBLAS_NUM_THREADS"] = str(threads)
    out = subprocess.run([sys.executable, __file__, "--child", mode, "--runs", str(args.runs)], env=env,
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--prysm", help="prysm's source tree (the folder holding the package prysm)")
    p.add_argument("--openblas", help="folder of OpenBLAS's libblas.so.3 for prysm's NumPy")
    p.add_argument("--runs", type=int, default=9)
    p.add_argument("--child")
    args = p.parse_args()
    if args.child:
        rows = child_airy() if args.child == "airy" else child_time(args.runs)
        if args.child == "time":
            blas = sorted({line.split()[-1] for line in open("/proc/self/maps") if "libblas" in line or "openblas" in line})
            rows.append({"blas": blas})
        print(json.dumps(rows))
        return
    args.prysm = args.prysm or os.environ.get("PRYSM_SRC")
    args.openblas = args.openblas or os.environ.get("RW_OPENBLAS")
    if not args.openblas and os.path.exists(os.path.join(SYSTEM_OPENBLAS, "libblas.so.3")):
        args.openblas = SYSTEM_OPENBLAS
    if not args.prysm or not os.path.isdir(os.path.join(args.prysm, "prysm")):
        print("bench_focal_plane: skipped, no prysm source tree (--prysm or PRYSM_SRC; "
              "fetch github:brandondube/prysm)")
        return

    print("RWFocalPlane against prysm's focus_dft on the same samples: the Airy pattern,")
    print("16 samples per lambda f / D, pupil D = half the grid; errors relative to the peak")
    print("%6s %5s %14s %14s %14s %14s" % ("N", "n", "field vs prysm", "I vs prysm", "ours vs Airy", "prysm vs Airy"))
    for r in run_child("airy", None, args):
        print("%6d %5d %14.2e %14.2e %14.2e %14.2e" % (r["N"], r["n"], r["field"], r["intensity"],
                                                        r["ours_airy"], r["prysm_airy"]))
    print("goal: field and intensity within 1e-12 of prysm")
    print()
    for threads, label in ((None, "default threads"), (1, "one thread")):
        rows = run_child("time", threads, args)
        blas = rows.pop()["blas"]
        print("Time, %s (best of %d alternating rounds; prysm's BLAS: %s)" %
              (label, args.runs, ", ".join(os.path.basename(b) for b in blas) or "none found"))
        print("%6s %5s %12s %12s %8s %12s %12s %8s" % ("N", "n", "reused s", "apply s", "ratio",
                                                       "first s", "build+apply", "ratio"))
        mtf = rows.pop()
        for r in rows:
            print("%6d %5d %12.5f %12.5f %8.3f %12.5f %12.5f %8.3f" % (
                r["N"], r["n"], r["reused_ours"], r["reused_prysm"], r["reused_ours"] / r["reused_prysm"],
                r["first_ours"], r["first_prysm"], r["first_ours"] / r["first_prysm"]))
        print("goal: both ratios at most 1.0")
        print("RWMTF at N = %d: %.4f s, prysm's mtf_from_psf %.4f s, ratio %.3f (goal: at most 0.5)"
              % (mtf["mtf_N"], mtf["mtf_ours"], mtf["mtf_prysm"], mtf["mtf_ours"] / mtf["mtf_prysm"]))
        print()


if __name__ == "__main__":
    main()
