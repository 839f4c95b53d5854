"""The gallery's studies for Python, in the package so that the workers of any engine can
import their tasks: ``broadband`` sums the focus of a lens over wavelengths, ``scintillation``
measures a plane wave's scintillation after a path through turbulence."""
import functools

import numpy as np

from . import _raywright as rw
from .study import study


def focal_intensity(setup, wavelength):
    """One task of the broadband study: the focal intensity of one wavelength, resampled
    on the common window of setup["points"] x setup["points"] samples."""
    n = setup["N"]
    F = rw.RWBegin(setup["size"], wavelength, n)
    F = rw.RWCircAperture(setup["radius"], 0, 0, F)
    F = rw.RWLens(setup["focal"], 0, 0, F)
    F = rw.RWForvard(setup["focal"], F)
    # RWInterpol places the input samples size/(N - 1) apart, the field has them size/N
    # apart: a magnification of (N - 1)/N keeps every sample at its own position, and the
    # factor 1/M^2 it gives the intensity is taken back.
    m = (n - 1) / n
    F = rw.RWInterpol(setup["window"], setup["points"], 0, 0, 0, m, F)
    return rw.RWIntensity(0, F) * m ** 2


def broadband(grid=512, wavelengths=31, **sweep):
    """The point-spread function of a lens in white light: a 2 mm hole before a lens of
    1 m on a 10 mm grid of grid x grid samples, the focus of `wavelengths` wavelengths from
    450 to 650 nm resampled on one 1.6 mm window of 200 x 200 points and averaged, beside
    the pattern at 550 nm. Every other keyword (engine, workers, client, threads,
    progress) goes to raywright.study; every engine gives the same result bit for bit.

    Returns a dict: "lambda" the wavelengths (m), "x" the window's coordinates (m),
    "mono" the intensity nearest 550 nm and "mono_lambda" its wavelength, "broad" the mean
    over the wavelengths, "setup" the parameters.
    """
    setup = {"size": 0.01, "N": int(grid), "radius": 1e-3, "focal": 1.0, "window": 1.6e-3, "points": 200}
    lam = np.linspace(450e-9, 650e-9, int(wavelengths))
    intensities = study(functools.partial(focal_intensity, setup), [float(v) for v in lam], **sweep)
    # Summed here in wavelength order, so every engine rounds alike.
    broad = np.zeros((setup["points"], setup["points"]))
    for intensity in intensities:
        broad = broad + intensity
    centre = int(np.argmin(np.abs(lam - 550e-9)))
    spacing = setup["window"] / (setup["points"] - 1)
    return {"lambda": lam, "x": (np.arange(setup["points"]) - setup["points"] // 2) * spacing,
            "mono": intensities[centre], "mono_lambda": float(lam[centre]),
            "broad": broad / len(intensities), "setup": setup}


def path_scintillation(setup, task):
    """One task of the scintillation study: a plane wave through the steps of
    RWTurbulencePath for task = (Cn2, seed), and the normalised variance of its intensity
    within a quarter of the grid; with the path's plane-wave r0."""
    cn2, seed = task
    F = rw.RWBegin(setup["N"] * setup["dx"], setup["lambda"], setup["N"])
    steps, P = rw.RWTurbulencePath(setup["L"], cn2, setup["screens"], seed, np.inf, 0, F)
    intensity = rw.RWIntensity(0, rw.RWSystem(steps, F))
    half, eighth = setup["N"] // 2, setup["N"] // 8
    inner = intensity[half - eighth:half + eighth + 1, half - eighth:half + eighth + 1]
    return float(np.mean(inner**2) / np.mean(inner) ** 2 - 1), float(P["r0"])


def scintillation(rytov=(0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 1, 2), paths=8, grid=256, screens=10, seed=1, **sweep):
    """The scintillation index of a plane wave after 2 km of turbulence against the Rytov
    variance sigma_R^2 = 1.23 Cn2 k^(7/6) L^(11/6), as examples/study_scintillation.m
    computes it: `paths` paths of independent screens per point (path j of point i takes
    the seeds from seed + 1000 (j + paths i), counted from 0), on grid x grid samples of
    5 mm at 1 um, `screens` screens each. Every other keyword (engine, workers, client,
    threads, progress) goes to raywright.study; every engine gives the same result bit
    for bit, and the same as Octave's study.

    Returns a dict: "rytov" the sigma_R^2, "index" (points x paths), "mean" and "spread"
    (standard error) per point, "r0" per point, "setup".
    """
    setup = {"N": int(grid), "dx": 5e-3, "lambda": 1e-6, "L": 2000.0, "screens": int(screens)}
    k = 2 * np.pi / setup["lambda"]
    rytov = np.asarray(rytov, dtype=float)
    cn2 = rytov / (1.23 * k ** (7 / 6) * setup["L"] ** (11 / 6))
    tasks = [(float(cn2[i]), float(seed + 1000 * (j + paths * i))) for i in range(len(cn2)) for j in range(paths)]
    results = study(functools.partial(path_scintillation, setup), tasks, **sweep)
    index = np.array([r[0] for r in results]).reshape(len(cn2), paths)
    return {"rytov": rytov, "index": index, "mean": index.mean(axis=1),
            "spread": index.std(axis=1, ddof=1) / np.sqrt(paths),
            "r0": np.array([results[i * paths][1] for i in range(len(cn2))]), "setup": setup}
