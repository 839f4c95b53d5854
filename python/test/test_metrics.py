"""The beam and image metrics in Python: RWSpot's dict, RWEncircledEnergy's and RWMTF's
arrays, their closed forms (Hermite-Gauss moments, the Airy encircled energy, the circular
pupil's MTF) and the same values as the Octave plug-ins give (test_metrics.m)."""
import numpy as np
import pytest
import raywright as rw

LAM = 1e-6


def bessel(order, v):
    """J_order(v) = (1/pi) integral over [0, pi] of cos(order t - v sin t): the trapezoid
    rule on this periodic integrand converges to rounding with a few hundred nodes."""
    t = (np.arange(512) + 0.5) * np.pi / 512
    return np.cos(order * t - np.multiply.outer(v, np.sin(t))).mean(axis=-1)


def airy_focus(n, pupil_samples, q):
    """The focus of a lens behind a round pupil, q samples per lambda f / D."""
    d = 1e-5
    D = pupil_samples * d
    f = q * d * D / LAM
    F = rw.RWCircAperture(D / 2, 0, 0, rw.RWBegin(n * d, LAM, n))
    return rw.RWForvard(f, rw.RWLens(f, 0, 0, F)), D / (LAM * f)


@pytest.mark.parametrize("n, m", [(0, 0), (1, 0), (2, 3)])
def test_spot_of_hermite_gauss_modes(n, m):
    w0 = 7e-4
    F = rw.RWGaussHermite(n, m, 1, w0, rw.RWBegin(0.012, LAM, 256))
    S = rw.RWSpot(F)
    assert sorted(S) == ["centroid", "d4sigma", "m2", "peak", "power"]
    assert type(S["power"]) is float and type(S["peak"]) is float
    expected = np.array([2 * m + 1, 2 * n + 1])
    for key in ("centroid", "d4sigma", "m2"):
        assert S[key].shape == (2,) and S[key].dtype == np.float64
    np.testing.assert_allclose(S["m2"], expected, atol=1e-3)
    np.testing.assert_allclose(S["d4sigma"], 2 * w0 * np.sqrt(expected), atol=1e-9)
    np.testing.assert_allclose(rw.RWSpot(rw.RWForvard(0.6, rw.RWLens(0.8, 0, 0, F)))["m2"], expected, atol=1e-3)
    assert S["power"] == pytest.approx(rw.RWNormal(F)[1], rel=1e-13)


def test_encircled_energy_of_the_airy_focus():
    F, cutoff = airy_focus(1024, 128, 16)
    r = np.linspace(0, 10 / cutoff, 301)
    E, radii = rw.RWEncircledEnergy(F, r)
    assert E.shape == (301,) and np.array_equal(radii, r)          # a 1-d r, 1-d results
    v = np.pi * cutoff * r
    np.testing.assert_allclose(E, 1 - bessel(0, v) ** 2 - bessel(1, v) ** 2, atol=2e-3)
    E2, r2 = rw.RWEncircledEnergy(F, r.reshape(1, -1))             # a 2-d r keeps its shape
    assert E2.shape == (1, 301) and np.array_equal(E2[0], E)


def test_encircled_energy_defaults_and_centre():
    F = rw.RWGaussAperture(1e-3, 0, 0, 1, rw.RWBegin(0.01, LAM, 128))
    E, r = rw.RWEncircledEnergy(F)
    assert E.shape == (65,) and r[-1] == pytest.approx(0.005)
    assert np.array_equal(rw.RWEncircledEnergy(F, np.array([]), 0, 0)[0], E)
    np.testing.assert_array_equal(rw.RWEncircledEnergy(F, 1e-3, 2e-4)[0], rw.RWEncircledEnergy(F, 1e-3, 2e-4, 0)[0])
    with pytest.raises(rw.RaywrightError, match=r"^RWEncircledEnergy: Radii must not be negative or NaN\.$"):
        rw.RWEncircledEnergy(F, [1e-3, -1e-3])
    with pytest.raises(rw.RaywrightError, match=r"^RWEncircledEnergy: Radii must be real numbers\.$"):
        rw.RWEncircledEnergy(F, "radii")


def test_mtf_of_the_circular_pupil():
    F, cutoff = airy_focus(512, 64, 8)
    M, fx, fy = rw.RWMTF(F)
    assert M.shape == (512, 512) and fx.shape == (512,) and fy.shape == (512,)
    assert M[256, 256] == 1.0 and fx[256] == 0.0
    G = rw.RWGrid(F)                                               # one frequency axis
    assert np.array_equal(fx, G["fx"]) and np.array_equal(fy, G["fy"])
    nu = np.minimum(np.hypot(fx[np.newaxis, :], fy[:, np.newaxis]) / cutoff, 1)
    np.testing.assert_allclose(M, 2 / np.pi * (np.arccos(nu) - nu * np.sqrt(1 - nu**2)), atol=5e-3)


def test_spectral_fields_are_refused_naming_the_command():
    F = rw.RWFieldFFT(1, rw.RWBegin(0.01, LAM, 16))
    for name in ("RWSpot", "RWEncircledEnergy", "RWMTF"):
        with pytest.raises(rw.RaywrightError, match="^%s: Field is in the spectral domain \\(fft_count 1\\)" % name):
            getattr(rw, name)(F)


def test_mtf_at_frequencies_and_radius_of_a_fraction():
    # RWMTF(F, nu): the map's centre row and column at the grid's frequencies, nu given
    # back; RWEncircledEnergy(..., 'radius') where the energy reaches the fraction.
    F, cutoff = airy_focus(256, 32, 8)
    M, fx, fy = rw.RWMTF(F)
    mx, my, nu = rw.RWMTF(F, fx)
    assert mx.shape == my.shape == nu.shape == (256,)
    assert np.max(np.abs(mx - M[128, :])) < 1e-12
    assert np.max(np.abs(my - M[:, 128])) < 1e-12
    assert np.array_equal(nu, fx)
    r, E = rw.RWEncircledEnergy(F, np.array([0.5, 0.8]), 0, 0, "radius")
    assert np.allclose(rw.RWEncircledEnergy(F, r)[0], [0.5, 0.8], atol=1e-12)
    with pytest.raises(rw.RaywrightError, match="RWEncircledEnergy: Fractions must be between 0 and 1."):
        rw.RWEncircledEnergy(F, np.array([2.0]), 0, 0, "radius")
    with pytest.raises(rw.RaywrightError, match="RWMTF: Frequencies must be finite."):
        rw.RWMTF(F, np.array([np.nan]))
