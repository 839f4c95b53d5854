"""A Talbot image: a binary grating of period d reappears at z_T = 2 d^2 / lambda and,
shifted by half a period, at z_T / 2. The grid holds whole periods, built from the sample
positions of RWGrid, so the field is one period of a periodic object and RWForvard's
periodic grid is the physics; RWSampling is told so.

Run: python task_talbot.py [n]   (n: the grid, default 256)"""
import sys

import numpy as np

import raywright as rw


def talbot(n=256):
    lam, d, periods = 0.5e-6, 100e-6, 8
    F = rw.RWBegin(periods * d, lam, n)
    G = rw.RWGrid(F)
    # Slits half a period wide: a sample's index along the period decides, never a
    # rounded position.
    per_period = n // periods
    slit = np.mod(np.round(G["x"] / G["spacing"]).astype(int), per_period) < per_period // 2
    F = rw.RWMultIntensity(np.tile(slit.astype(float), (n, 1)), F)
    zT = 2 * d ** 2 / lam
    I0 = rw.RWIntensity(0, F)
    S = rw.RWSampling(zT, F, "periodic")
    return {
        "talbot_error": np.max(np.abs(rw.RWIntensity(0, rw.RWForvard(zT, F)) - I0)),
        "half_error": np.max(np.abs(rw.RWIntensity(0, rw.RWForvard(zT / 2, F)) - np.roll(I0, per_period // 2, axis=1))),
        "forvard_ok": S["forvard_ok"], "fresnel_ok": S["fresnel_ok"], "zT": zT,
    }


if __name__ == "__main__":
    r = talbot(int(sys.argv[1]) if len(sys.argv) > 1 else 256)
    print("Talbot distance %.1f mm: the image differs from the grating by %.2g (half distance, shifted: %.2g)"
          % (r["zT"] * 1e3, r["talbot_error"], r["half_error"]))
    print("RWSampling with 'periodic': RWForvard %s, RWFresnel %s"
          % ("ok" if r["forvard_ok"] else "not ok", "ok" if r["fresnel_ok"] else "not ok"))
