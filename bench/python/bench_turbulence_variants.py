"""What closes the gap of an FFT phase screen's D(r) to Kolmogorov's 6.88 (r/r0)^(5/3):
the expectation of D over seeds, 2 sum w (1 - cos 2 pi f r) + sigma_tilt^2 r^2, from the
variances w of each variant's components (no ensemble, so no noise), on N = 128 at lags
of 2 to 32 samples. The variants add, one at a time, what RWTurbulence does.
    /usr/bin/python3 bench_turbulence_variants.py
"""
import numpy as np
from numpy.polynomial.legendre import leggauss

N = 128
NODES, WEIGHTS = leggauss(16)


def phi(fx, fy):
    """Kolmogorov's phase spectrum in cycles per sample, r0 = 1 sample."""
    with np.errstate(divide="ignore"):
        return 0.023 * (fx * fx + fy * fy) ** (-11 / 6)


def over_cell(cx, cy, side, g):
    x = cx + 0.5 * side * NODES[:, None]
    y = cy + 0.5 * side * NODES[None, :]
    return np.sum((0.5 * side) ** 2 * WEIGHTS[:, None] * WEIGHTS[None, :] * phi(x, y) * g(x, y))


def moment(cx, cy, side):
    return over_cell(cx, cy, side, lambda x, y: x * x + y * y) / (cx * cx + cy * cy)


def components(levels, fold=False, moments=False, tilt=False, ring=False):
    k = np.arange(-N // 2, N // 2)
    fx, fy = np.meshgrid(k / N, k / N, indexing="ij")
    aliases = [(m, q) for m in range(-3, 4) for q in range(-3, 4) if (m, q) != (0, 0)] if fold else []
    w = (phi(fx, fy) + sum(phi(fx + m, fy + q) for m, q in aliases)) / N**2
    w[N // 2, N // 2] = 0
    df = 1 / N
    if ring:
        for a in (-1, 0, 1):
            for b in (-1, 0, 1):
                if (a, b) != (0, 0):
                    w[N // 2 + a, N // 2 + b] += moment(a * df, b * df, df) - phi(a * df, b * df) * df * df
    parts = [(fx.ravel(), w.ravel())]
    for p in range(1, levels + 1):
        d = df / 3**p
        for a in (-1, 0, 1):
            for b in (-1, 0, 1):
                if (a, b) != (0, 0):
                    v = moment(a * d, b * d, d) if moments else phi(a * d, b * d) * d * d
                    parts.append((np.array([a * d]), np.array([v])))
    sigma2 = 0.0
    if tilt:
        d = df / 3**levels
        for _ in range(100):
            d /= 3
            for a in (-1, 0, 1):
                for b in (-1, 0, 1):
                    if (a, b) != (0, 0):
                        sigma2 += over_cell(a * d, b * d, d, lambda x, y: (2 * np.pi * x) ** 2)
    return parts, sigma2


def structure(parts, sigma2, r):
    d = sigma2 * r**2
    for f, w in parts:
        d = d + 2 * np.sum(w[None, :] * (1 - np.cos(2 * np.pi * f[None, :] * r[:, None])), axis=1)
    return d


if __name__ == "__main__":
    r = np.array([2, 4, 8, 16, 32.0])
    theory = 6.88 * r ** (5 / 3)
    rows = [
        ("FFT screen, no subharmonics", dict(levels=0)),
        ("+ 3 levels of Lane's subharmonics", dict(levels=3)),
        ("+ aliases folded into the band", dict(levels=3, fold=True)),
        ("  (8 levels instead of 3)", dict(levels=8, fold=True)),
        ("+ moment weights, tilt for the rest", dict(levels=3, fold=True, moments=True, tilt=True)),
        ("+ moment weights of the 8 bins round 0", dict(levels=3, fold=True, moments=True, tilt=True, ring=True)),
        ("  the same with 1 level (RWTurbulence)", dict(levels=1, fold=True, moments=True, tilt=True, ring=True)),
    ]
    print(f"Expected D(r) / 6.88 (r/r0)^(5/3) on N = {N}, Kolmogorov")
    print(f"{'lag in samples':42s}" + "".join(f"{int(x):8d}" for x in r))
    for name, options in rows:
        parts, sigma2 = components(**options)
        print(f"{name:42s}" + "".join(f"{v:8.3f}" for v in structure(parts, sigma2, r) / theory))
