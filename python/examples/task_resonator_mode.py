"""The mode and loss of a plane-concave resonator: a plane mirror and a concave one of
radius Rm, L apart, each with a round aperture of radius a. RWModes finds the modes of
the round trip; the fundamental's diameter on the plane mirror is compared with the
Gaussian mode of the same resonator without apertures, w0^2 = (lambda/pi) sqrt(L (Rm - L)).

Run: python task_resonator_mode.py [n]   (n: the grid, default 128)"""
import sys

import numpy as np

import raywright as rw


def resonator_mode(n=128):
    lam, L, Rm, a = 1e-6, 0.5, 2.0, 1.5e-3
    # From the plane mirror to the concave one (a lens of focal length Rm/2) and back,
    # by RWAngularSpectrum: its band limit keeps tilted copies of the modes from going
    # round the periodic grid back into the mirror, as RWForvard's do on 256 samples and
    # more (N >= 2 size^2 / (lambda L)), where they would lose less than the modes.
    trip = [("RWCircAperture", a, 0, 0), ("RWAngularSpectrum", L), ("RWCircAperture", a, 0, 0),
            ("RWLens", Rm / 2, 0, 0), ("RWAngularSpectrum", L)]
    V, g = rw.RWModes(trip, rw.RWBegin(8e-3, lam, n), 3)
    S = rw.RWSpot(V[0])
    return {"loss": 1 - np.abs(g) ** 2, "phase": np.angle(g), "d4sigma": S["d4sigma"], "m2": S["m2"],
            "w0": np.sqrt(lam / np.pi * np.sqrt(L * (Rm - L))), "mode": V[0]}


if __name__ == "__main__":
    r = resonator_mode(int(sys.argv[1]) if len(sys.argv) > 1 else 128)
    print("losses per round trip: " + " ".join("%.4g" % v for v in r["loss"]))
    print("fundamental on the plane mirror: 4-sigma diameter %.3f mm (Gaussian mode 2 w0 = %.3f mm), M^2 %.3f"
          % (np.mean(r["d4sigma"]) * 1e3, 2 * r["w0"] * 1e3, np.mean(r["m2"])))
