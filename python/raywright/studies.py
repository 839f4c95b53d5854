"""The gallery's studies for Python, in the package so that the workers of any engine can
import their tasks: ``broadband`` sums the focus of a lens over wavelengths."""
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
