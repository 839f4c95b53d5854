"""The point image of a 25 mm f/4 lens with 0.3 waves rms of astigmatism at 550 nm: its
Strehl ratio, encircled energy and MTF, against the same lens free of aberration.

The lens at its full size: RWFocalPlane takes the pupil to the focal plane by a matrix
Fourier transform, so the lens phase is never sampled and 512 samples across the pupil
suffice for its aberration. The focal window holds the light: 1024 samples at
lambda f / (8 D), 128 lambda f / D across (a window that cut the image would move the MTF).

Run: python task_psf_mtf.py [n]   (n: the pupil grid, default 512)"""
import sys

import numpy as np

import raywright as rw


def power(F, spacing):
    n = F.shape[0]
    return np.sum(np.abs(F[:, :n]) ** 2) * spacing ** 2


def psf_mtf(n=512):
    lam, f, fnumber = 550e-9, 25e-3, 4
    D = f / fnumber
    c = np.zeros(6)
    c[5] = 2 * np.pi * 0.3                       # Noll's j = 6: astigmatism at 0 degrees
    m = 1024
    window = m * lam * fnumber / 8               # 282 um of the focal plane on m x m samples
    pupil = rw.RWCircAperture(D / 2, 0, 0, rw.RWBegin(1.1 * D, lam, n))
    aberrated = rw.RWZernikeSeries(c, D / 2, pupil)
    ideal = rw.RWFocalPlane(f, window, m, pupil)
    image = rw.RWFocalPlane(f, window, m, aberrated)

    centre = m // 2                              # the focus, on the lens axis
    # RWEncircledEnergy gives fractions of the power in the window; the light beyond it
    # (a few tenths of a percent) is the pupil's power less the window's.
    in_window = power(image, window / m) / power(aberrated, 1.1 * D / n)
    in_window_ideal = power(ideal, window / m) / power(pupil, 1.1 * D / n)
    radii = np.arange(0, 20.125, 0.125) * lam * fnumber
    ee = in_window * rw.RWEncircledEnergy(image, radii)[0].ravel()
    ee_ideal = in_window_ideal * rw.RWEncircledEnergy(ideal, radii)[0].ravel()
    M, fx, fy = rw.RWMTF(image)
    M0 = rw.RWMTF(ideal)[0]
    fx = fx.ravel()                              # cycles per metre, RWGrid's axis (descending)
    nu = np.minimum(np.abs(fx) * lam * fnumber, 1)   # frequency over the cut-off 1/(lambda N)
    mtf_x, mtf_y, mtf_ideal = M[centre, :], M[:, centre], M0[centre, :]
    return {
        "strehl": rw.RWStrehl(aberrated),
        "centre_ratio": abs(image[centre, centre] / ideal[centre, centre]) ** 2,
        "radius": radii,
        "ee": ee,
        "ee_ideal": ee_ideal,
        # The radius holding 80% of all the light: 0.8 / in_window of the window's.
        "ee80_radius": float(rw.RWEncircledEnergy(image, 0.8 / in_window, 0, 0, "radius")[0]),
        "ee80_radius_ideal": float(rw.RWEncircledEnergy(ideal, 0.8 / in_window_ideal, 0, 0, "radius")[0]),
        "fx": fx,
        "mtf_x": mtf_x,
        "mtf_y": mtf_y,
        "mtf_ideal": mtf_ideal,
        "mtf50": np.array([m.item() for m in rw.RWMTF(image, 5e4)[:2]]),   # at 50 cycles/mm, along x and y
        "mtf50_ideal": rw.RWMTF(ideal, 5e4)[0].item(),
        "mtf_closed_form": 2 / np.pi * (np.arccos(nu) - nu * np.sqrt(1 - nu ** 2)),
        "d4sigma": rw.RWSpot(image)["d4sigma"],
    }


if __name__ == "__main__":
    r = psf_mtf(int(sys.argv[1]) if len(sys.argv) > 1 else 512)
    print("Strehl ratio %.3f (the image at the focus over the ideal one: %.3f)" % (r["strehl"], r["centre_ratio"]))
    print("80%% encircled energy within a radius of %.2f um (ideal %.2f um)"
          % (1e6 * r["ee80_radius"], 1e6 * r["ee80_radius_ideal"]))
    print("MTF at 50 cycles/mm: %.3f along x, %.3f along y (ideal %.3f)" % (*r["mtf50"], r["mtf50_ideal"]))
