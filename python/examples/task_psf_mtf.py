"""The point image of a 25 mm f/4 lens with 0.3 waves rms of astigmatism at 550 nm: its
Strehl ratio, encircled energy and MTF, against the same lens free of aberration.

In paraxial optics the focal plane of a lens is the Fourier transform of its pupil, so
its pattern depends on lambda and the f-number alone: the lens is modelled at 1/200 of
its size (D = 125 um, f = 0.5 mm), with the same pattern in micrometres and the same MTF
in cycles per millimetre, on a pupil grid that resolves the lens phase.

Run: python task_psf_mtf.py [n]   (n: the pupil grid, default 512)"""
import sys

import numpy as np

import raywright as rw


def psf_mtf(n=512):
    lam, fnumber = 550e-9, 4
    D = 25e-3 / 200
    f = fnumber * D
    c = np.zeros(6)
    c[5] = 2 * np.pi * 0.3                       # Noll's j = 6: astigmatism at 0 degrees
    # RWForward spaces the pupil's samples size/(n - 1) apart, where RWLens takes size/n:
    # it sees the lens of RWLens(f) with the focal length f (n/(n - 1))^2.
    z = f * (n / (n - 1)) ** 2
    window, m = 80 * lam * fnumber, 256          # 176 um of the focal plane on 256 x 256
    pupil = rw.RWCircAperture(D / 2, 0, 0, rw.RWBegin(1.1 * D, lam, n))
    aberrated = rw.RWZernikeSeries(c, D / 2, pupil)
    ideal = rw.RWForward(z, window, m, rw.RWLens(f, 0, 0, pupil))
    image = rw.RWForward(z, window, m, rw.RWLens(f, 0, 0, aberrated))

    centre = m // 2                              # the focus, on the lens axis
    radii = np.arange(0, 20.25, 0.25) * lam * fnumber
    M, fx, fy = rw.RWMTF(image)
    M0 = rw.RWMTF(ideal)[0]
    nu = np.minimum(np.abs(fx.ravel()) * lam * fnumber, 1)   # frequency over the cut-off 1/(lambda N)
    return {
        "strehl": rw.RWStrehl(aberrated),
        "centre_ratio": abs(image[centre, centre] / ideal[centre, centre]) ** 2,
        "radius": radii,
        "ee": rw.RWEncircledEnergy(image, radii)[0].ravel(),
        "ee_ideal": rw.RWEncircledEnergy(ideal, radii)[0].ravel(),
        "fx": fx.ravel(),
        "mtf_x": M[centre, :],
        "mtf_y": M[:, centre],
        "mtf_ideal": M0[centre, :],
        "mtf_closed_form": 2 / np.pi * (np.arccos(nu) - nu * np.sqrt(1 - nu ** 2)),
        "d4sigma": rw.RWSpot(image)["d4sigma"],
    }


if __name__ == "__main__":
    r = psf_mtf(int(sys.argv[1]) if len(sys.argv) > 1 else 512)
    half = slice(0, len(r["fx"]) // 2 + 1)
    at = lambda curve, u: np.interp(u, np.abs(r["fx"][half])[::-1], curve[half][::-1])  # noqa: E731
    print("Strehl ratio %.3f (the image at the focus over the ideal one: %.3f)" % (r["strehl"], r["centre_ratio"]))
    print("80%% encircled energy within a radius of %.1f um (ideal %.1f um)"
          % (1e6 * np.interp(0.8, r["ee"], r["radius"]), 1e6 * np.interp(0.8, r["ee_ideal"], r["radius"])))
    print("MTF at 100 cycles/mm: %.3f along x, %.3f along y (ideal %.3f)"
          % (at(r["mtf_x"], 1e5), at(r["mtf_y"], 1e5), at(r["mtf_ideal"], 1e5)))
