"""Noll's Zernike series and fit in Python: coefficients in and out as 1-d arrays."""
import numpy as np
import pytest

import raywright as rw


def test_fit_returns_the_series_as_a_1d_array():
    c = np.array([0.4, -0.3, 0.2, 0.9, -0.5, 0.3, 0.1, -0.2, 0.15, 0.05])
    F = rw.RWBegin(0.01, 1e-6, 128)
    for given in (c, list(c), c.reshape(1, -1), c.reshape(-1, 1)):
        got = rw.RWZernikeFit(10, 0.004, rw.RWZernikeSeries(given, 0.004, F))
        assert got.shape == (10,) and got.dtype == np.float64
        np.testing.assert_allclose(got, c, rtol=0, atol=1e-10)


def test_series_is_rwzernike_scaled_to_unit_rms():
    # Noll's j = 6 is RWZernike's (2, -2) times sqrt(6); inside the disc they agree.
    F = rw.RWBegin(0.01, 1e-6, 64)
    G = rw.RWZernikeSeries([0, 0, 0, 0, 0, 0.5 / np.sqrt(6)], 0.003, F)
    H = rw.RWZernike(2, -2, 0.003, 0.5, F)
    x = (np.arange(64) - 32) * 0.01 / 64
    inside = x[None, :] ** 2 + x[:, None] ** 2 <= 0.003**2
    np.testing.assert_allclose(G[:, :64][inside], H[:, :64][inside], rtol=0, atol=1e-12)
    assert np.array_equal(G[:, :64][~inside], F[:, :64][~inside])


@pytest.mark.parametrize("args, message", [
    (([1, 2], -1.0), "RWZernikeSeries: R must be a positive, finite radius."),
    (([1j, 2], 0.003), "RWZernikeSeries: c must be a real vector of coefficients (radians rms)."),
    ((np.ones((2, 2)), 0.003), "RWZernikeSeries: c must be a real vector of coefficients (radians rms)."),
    (("abc", 0.003), "RWZernikeSeries: c must be a real vector of coefficients (radians rms)."),
])
def test_series_refuses_bad_coefficients_and_radii(args, message):
    with pytest.raises(rw.RaywrightError) as caught:
        rw.RWZernikeSeries(*args, rw.RWBegin(0.01, 1e-6, 16))
    assert str(caught.value) == message


def test_fit_refuses_a_fractional_term_count():
    with pytest.raises(rw.RaywrightError, match=r"^RWZernikeFit: J must be a whole number of terms from 1 to 1000\.$"):
        rw.RWZernikeFit(2.5, 0.003, rw.RWBegin(0.01, 1e-6, 16))
