"""Physics through the Python host, per group, against closed forms: Gaussian beams,
the Airy pattern, Talbot self-imaging, power conservation, round trips, thin-film
reflectance and the element and read-out formulas."""
import numpy as np
import pytest

import raywright as rw
from conftest import field_of

LAM = 1e-6


def coords(F, spacing_divisor=0):
    """x along the columns and y along the rows, centre at index N//2; spacing size/N, or
    size/(N - 1) with spacing_divisor=1."""
    n = F.shape[0]
    size = F[0, n].real
    axis = (np.arange(n) - n // 2) * (size / (n - spacing_divisor))
    return np.meshgrid(axis, axis)


def samples(F):
    return F[:, : F.shape[0]]


def on_axis_intensity(F):
    n = F.shape[0]
    return abs(F[n // 2, n // 2]) ** 2


def beam_radius(F, spacing_divisor=0):
    """1/e^2 intensity radius along x from the second moment: w = 2 sqrt(<x^2>)."""
    x, _ = coords(F, spacing_divisor)
    intensity = np.abs(samples(F)) ** 2
    return 2 * np.sqrt(np.sum(x**2 * intensity) / np.sum(intensity))


def gauss(n=256, size=0.01, w0=5e-4):
    return rw.RWGaussHermite(0, 0, 1, w0, rw.RWBegin(size, LAM, n))


def power(F):
    return np.sum(np.abs(samples(F)) ** 2)


# Free-space propagators: a Gaussian beam's radius w(z) = w0 sqrt(1 + (z/zR)^2),
# zR = pi w0^2 / lambda, so its on-axis intensity falls as (w0 / w(z))^2, to the accuracy
# each method's grid allows; the spectral method also keeps the second-moment radius.
@pytest.mark.parametrize("propagate, tolerance", [
    (lambda z, F: rw.RWForvard(z, F), 2e-3),
    (lambda z, F: rw.RWFresnel(z, F), 1.5e-2),
    (lambda z, F: rw.RWForward(z, 0.01, 128, F), 1.5e-2),
    (lambda z, F: rw.RWSteps(z / 40, 40, np.ones((256, 256)), F), 1.5e-2),
    (lambda z, F: rw.RWConvert(rw.RWLensFresnel(-1e9, z, F)), 1.5e-2),
], ids=["RWForvard", "RWFresnel", "RWForward", "RWSteps", "RWLensFresnel"])
def test_gaussian_beam_follows_the_closed_form(propagate, tolerance):
    w0 = 5e-4
    zr = np.pi * w0**2 / LAM
    z = np.sqrt(3) * zr  # w(z) = 2 w0
    F = gauss(w0=w0)
    assert beam_radius(F) == pytest.approx(w0, rel=2e-3)
    G = propagate(z, F)
    assert on_axis_intensity(G) / on_axis_intensity(F) == pytest.approx(0.25, rel=tolerance)


def test_spectral_propagation_keeps_the_second_moment_radius():
    w0 = 5e-4
    z = np.sqrt(3) * np.pi * w0**2 / LAM
    assert beam_radius(rw.RWForvard(z, gauss(w0=w0))) == pytest.approx(2 * w0, rel=2e-3)


def test_spectral_propagation_keeps_power_and_runs_back():
    F = rw.RWCircAperture(0.002, 3e-4, 0, gauss())
    G = rw.RWForvard(0.7, F)
    assert power(G) == pytest.approx(power(F), rel=1e-12)
    back = rw.RWForvard(-0.7, G)
    # Both ways add the constant phase k |z|: back is F up to one phase factor.
    c = np.vdot(samples(F), samples(back)) / np.vdot(samples(F), samples(F))
    assert abs(c) == pytest.approx(1, abs=1e-12)
    assert np.max(np.abs(samples(back) - c * samples(F))) < 1e-12


def test_field_fft_round_trip_and_count():
    F = rw.RWTilt(2e-4, 0, gauss(64))
    S = rw.RWFieldFFT(1, F)
    assert S[4, 64].real == 1
    back = rw.RWFieldFFT(-1, S)
    assert back[4, 64].real == 0
    assert np.max(np.abs(samples(back) - samples(F))) < 1e-12


def test_talbot_self_imaging_of_a_grating():
    n, size = 128, 0.01
    period = size / 8
    x, _ = coords(rw.RWBegin(size, LAM, n))
    grating = field_of(1 + 0.5 * np.cos(2 * np.pi * x / period), size, LAM)
    image = rw.RWForvard(2 * period**2 / LAM, grating)
    half = rw.RWForvard(period**2 / LAM, grating)  # half-period shifted image
    assert np.max(np.abs(np.abs(samples(image)) ** 2 - np.abs(samples(grating)) ** 2)) < 1e-9
    shifted = np.roll(np.abs(samples(grating)) ** 2, n // 16, axis=1)
    assert np.max(np.abs(np.abs(samples(half)) ** 2 - shifted)) < 1e-9


def test_airy_first_zero_in_the_focal_plane_of_a_lens():
    n, size, radius, f = 512, 0.01, 0.001, 1.0
    F = rw.RWForvard(f, rw.RWLens(f, 0, 0, rw.RWCircAperture(radius, 0, 0, rw.RWBegin(size, LAM, n))))
    row = rw.RWIntensity(1, F)[n // 2, n // 2:]
    first_minimum = np.argmin(row[:45])  # the second dark ring lies 57 samples out
    assert first_minimum * size / n == pytest.approx(1.22 * LAM * f / (2 * radius), abs=size / n)


def test_lens_focuses_a_gaussian_beam_to_its_waist():
    w0, f = 1e-3, 2.0
    F = rw.RWForvard(f, rw.RWLens(f, 0, 0, gauss(512, 0.02, w0)))
    assert beam_radius(F) == pytest.approx(LAM * f / (np.pi * w0), rel=3e-2)


def test_spherical_coordinates_follow_the_beam_and_convert_back():
    w0, f, z = 1e-3, 2.0, 1.0
    F = gauss(256, 0.01, w0)
    direct = rw.RWForvard(z, rw.RWLens(f, 0, 0, F))
    spherical = rw.RWLensForvard(f, z, F)
    assert spherical[3, 256].real != 0 and spherical[0, 256].real == pytest.approx(0.01 * (f - z) / f)
    converted = rw.RWConvert(spherical)
    assert converted[3, 256].real == 0
    # The beam's radius in absolute units agrees with the direct propagation.
    assert beam_radius(spherical) == pytest.approx(beam_radius(direct), rel=1e-2)


def test_quarter_wave_layer_reflectance_and_energy_balance():
    F = rw.RWBegin(0.01, LAM, 8)
    n0, n1, ns = 1.0, 1.38, 1.52
    d = np.array([[LAM / (4 * n1)]])
    r = rw.RWReflectMultilayer(0, n0, ns, np.array([[n1]]), d, 0, F)[0, 0]
    t = rw.RWTransmitMultilayer(0, n0, ns, np.array([[n1]]), d, 0, F)[0, 0]
    assert abs(r) ** 2 == pytest.approx(((n0 * ns - n1**2) / (n0 * ns + n1**2)) ** 2, rel=1e-9)
    assert abs(r) ** 2 + abs(t) ** 2 == pytest.approx(1, abs=1e-12)
    for p in (0, 1):  # lossless stack at an angle, both polarisations
        layers, depths = np.array([[1.38], [2.3], [1.46]]), np.array([[1.1e-7], [7e-8], [2e-7]])
        r = rw.RWReflectMultilayer(p, 1.0, 1.52, layers, depths, 0.4, F)[0, 0]
        t = rw.RWTransmitMultilayer(p, 1.0, 1.52, layers, depths, 0.4, F)[0, 0]
        assert abs(r) ** 2 + abs(t) ** 2 == pytest.approx(1, abs=1e-12)
    absorbing = np.array([[2.0 - 0.3j]])
    r = rw.RWReflectMultilayer(0, 1.0, 1.52, absorbing, d, 0, F)[0, 0]
    t = rw.RWTransmitMultilayer(0, 1.0, 1.52, absorbing, d, 0, F)[0, 0]
    assert abs(r) ** 2 + abs(t) ** 2 < 1


def test_apertures_and_screens_are_complements_and_pass_their_area():
    F = rw.RWBegin(0.01, LAM, 256)
    for aperture, screen, area in [
        (rw.RWCircAperture(0.002, 1e-4, -2e-4, F), rw.RWCircScreen(0.002, 1e-4, -2e-4, F), np.pi * 0.002**2),
        (rw.RWRectAperture(0.004, 0.002, 0, 0, 0, F), rw.RWRectScreen(0.004, 0.002, 0, 0, 0, F), 0.004 * 0.002),
    ]:
        assert np.array_equal(samples(aperture) + samples(screen), samples(F))
        assert power(aperture) / power(F) == pytest.approx(area / 0.01**2, rel=2e-2)


def test_gaussian_aperture_and_mode_follow_their_formulas(random_field):
    x, y = coords(random_field)
    w = 0.002
    out = rw.RWGaussAperture(w, 1e-3, -5e-4, 0.5, random_field)
    expected = samples(random_field) * np.sqrt(0.5) * np.exp(-((x - 1e-3) ** 2 + (y + 5e-4) ** 2) / (2 * w**2))
    assert np.max(np.abs(samples(out) - expected)) < 1e-12
    mode = rw.RWGaussHermite(0, 0, 2.0, w, random_field)
    assert np.max(np.abs(samples(mode) - 2.0 * np.exp(-(x**2 + y**2) / w**2))) < 1e-12


def test_tilt_moves_the_far_field_by_its_angle():
    n, size = 64, 0.01
    F = gauss(n, size, 2e-3)
    spectrum = np.abs(samples(rw.RWFieldFFT(1, rw.RWTilt(5 * LAM / size, -3 * LAM / size, F))))
    row, col = np.unravel_index(np.argmax(spectrum), spectrum.shape)
    assert (abs(col - n // 2), abs(row - n // 2)) == (5, 3)


def test_readout_formulas(random_field):
    I = rw.RWIntensity(0, random_field)
    assert np.allclose(I, np.abs(samples(random_field)) ** 2, rtol=1e-14)
    assert rw.RWIntensity(1, random_field).max() == 1
    assert np.allclose(rw.RWPhase(random_field), np.angle(samples(random_field)), atol=1e-15)
    normal, nc = rw.RWNormal(random_field)
    assert nc == pytest.approx(power(random_field) * (0.01 / 16) ** 2, rel=1e-14)
    assert power(normal) * (0.01 / 16) ** 2 == pytest.approx(1, rel=1e-14)
    assert rw.RWStrehl(rw.RWBegin(0.01, LAM, 16)) == pytest.approx(1)
    assert rw.RWStrehl(random_field) < 0.5


def test_profiles_substitute_and_multiply(random_field):
    rng = np.random.default_rng(3)
    profile = rng.uniform(0.1, 1, size=(16, 16))
    phase = rng.uniform(-3, 3, size=(16, 16))
    field = samples(random_field)
    assert np.allclose(np.abs(samples(rw.RWSubIntensity(profile, random_field))) ** 2, profile, rtol=1e-13)
    assert np.allclose(samples(rw.RWMultIntensity(profile, random_field)), np.sqrt(profile) * field, rtol=1e-13)
    sub = samples(rw.RWSubPhase(phase, random_field))
    assert np.allclose(np.abs(sub), np.abs(field), rtol=1e-13) and np.allclose(np.angle(sub), phase, atol=1e-9)
    assert np.allclose(samples(rw.RWMultPhase(phase, random_field)), field * np.exp(1j * phase), rtol=1e-9)


def test_two_fields_combine(random_field):
    other = rw.RWBegin(0.01, 2e-6, 16)
    mix = rw.RWBeamMix(random_field, other)
    assert np.array_equal(samples(mix), samples(random_field) + 1)
    assert mix[1, 16].real == pytest.approx(1.5e-6)
    # Malus: a beam polarised at 30 degrees through a polariser at 0 passes cos^2 30.
    E = rw.RWBegin(0.01, LAM, 16)
    fx, fy = rw.RWIntAttenuator(np.cos(np.pi / 6) ** 2, E), rw.RWIntAttenuator(np.sin(np.pi / 6) ** 2, E)
    passed = rw.RWPolarizer(0.0, fx, fy)
    assert np.allclose(np.abs(samples(passed)) ** 2, np.cos(np.pi / 6) ** 2, rtol=1e-12)


def test_phase_unwrap_recovers_a_smooth_phase():
    n = 32
    y, x = np.mgrid[0:n, 0:n] - n // 2
    true = 0.02 * (x**2 + y**2) + 0.3 * x
    unwrapped = rw.RWPhaseUnwrap(1, np.angle(np.exp(1j * true)))
    turns = (unwrapped - true) / (2 * np.pi)
    assert np.allclose(turns, np.round(turns[n // 2, n // 2]), atol=1e-9)


def test_random_screens_keep_what_they_do_not_change():
    F = gauss(32, 0.01, 2e-3)
    phase = rw.RWRandomPhase(7, 3, F)
    assert np.allclose(np.abs(samples(phase)), np.abs(samples(F)), rtol=1e-13)
    assert np.array_equal(rw.RWRandomPhase(7, 3, F), phase)
    assert not np.array_equal(rw.RWRandomPhase(8, 3, F), phase)
    intensity = rw.RWRandomIntensity(7, F)
    assert np.allclose(np.angle(samples(intensity)), np.angle(samples(F)), atol=1e-12)


def test_interpolation_onto_the_same_grid_returns_the_field():
    F = gauss(32, 0.01, 2e-3)
    same = rw.RWInterpol(0.01, 32, 0, 0, 0, 1, F)
    inner = (slice(1, -1), slice(1, -1))  # the border of the input grid counts as outside
    assert np.max(np.abs(samples(same)[inner] - samples(F)[inner])) < 1e-12


def test_grid_reports_positions_and_the_frequencies_of_the_transform():
    n, size = 64, 0.01
    F = rw.RWTilt(3 * LAM / size, -5 * LAM / size, rw.RWBegin(size, LAM, n))
    G = rw.RWGrid(F)
    assert type(G["N"]) is int and type(G["fft_count"]) is int and G["N"] == n
    assert G["x"].shape == G["y"].shape == G["fx"].shape == G["fy"].shape == (n,)
    assert np.array_equal(G["x"], (np.arange(n) - n // 2) * (size / n))
    assert G["spacing"] == size / n and G["cell"] == size / (n - 1)
    assert G["spherical"] is False and G["spectral"] is False
    S = np.abs(samples(rw.RWFieldFFT(1, F)))
    r, c = np.unravel_index(np.argmax(S), S.shape)
    assert np.allclose([G["fx"][c], G["fy"][r]], [-3 / size, 5 / size])  # phase -k (x tx + y ty)
    for bad in (0.0, np.inf, np.nan):
        Z = F.copy()
        Z[0, n] = bad
        with pytest.raises(rw.RaywrightError, match=r"^RWGrid: Grid size must be finite and not zero\.$"):
            rw.RWGrid(Z)


def test_pad_copies_samples_exactly_about_the_centre():
    rng = np.random.default_rng(3)
    F = field_of(rng.normal(size=(16, 16)) + 1j * rng.normal(size=(16, 16)))
    P = rw.RWPad(32, F)
    assert P.shape == (32, 33) and P[0, 32].real == 0.02
    assert np.array_equal(P[8:24, 8:24], samples(F))
    assert np.count_nonzero(P[:, :32]) == 256
    assert np.array_equal(rw.RWPad(16, P), F)
    with pytest.raises(rw.RaywrightError, match="RWPad: N2 must be an even whole number of at least 8."):
        rw.RWPad(11, F)


def test_sampling_reports_counts_as_integers_and_takes_its_options():
    F = rw.RWGaussAperture(0.01 / 16, 0, 0, 1, rw.RWBegin(0.01, LAM, 64))
    S = rw.RWSampling(3, F)
    assert type(S["suggested_n"]) is int and S["judged"] == "intensity" and S["forward_ok"] is True
    T = rw.RWSampling(3, F, "tol", 0.01, "field", "periodic")
    assert (T["judged"], T["tolerance"], T["periodic"], T["forward_ok"]) == ("field", 0.01, True, False)
    with pytest.raises(rw.RaywrightError, match="RWSampling: Options must be 'field', 'periodic' or 'tol'"):
        rw.RWSampling(3, F, "fields")
    assert (S["judged_by"], S["seam"]) == ("prediction", False)


def test_sampling_measures_hard_edges_and_finds_a_seam():
    # Bars of 16 whole periods at their Talbot distance: RWForvard images them exactly,
    # measured on a finer grid; cut to 10.3 periods the field has a seam and is not ok.
    n, L = 256, 0.004
    x = (np.arange(n) - n // 2) * L / n
    for periods, ok in ((16, True), (10.3, False)):
        d = L / periods
        bars = (np.mod(x + L / (2 * n), d) < d / 2).astype(float)
        F = rw.RWMultIntensity(np.tile(bars, (n, 1)), rw.RWBegin(L, LAM, n))
        S = rw.RWSampling(2 * d**2 / LAM, F, "periodic", "tol", 0.01)
        assert (S["judged_by"], S["seam"], S["forvard_ok"]) == ("measurement", not ok, ok)
        assert "wraps" not in S["forvard_reason"] or not ok


def test_angular_spectrum_matches_the_rayleigh_sommerfeld_integral_where_fresnel_fails():
    """A Gaussian of waist 0.8 wavelengths on lambda/4 samples, 12 wavelengths on: the
    first Rayleigh-Sommerfeld integral summed directly over the samples, on the central
    half of the centre row (clear of the light the periodic grid brings back)."""
    n, z = 256, 12 * LAM
    F = rw.RWGaussAperture(0.8 * LAM / np.sqrt(2), 0, 0, 1, rw.RWBegin(n * LAM / 4, LAM, n))
    kept = F.copy()
    x, y = coords(F)
    dx, k = LAM / 4, 2 * np.pi / LAM
    cols = np.arange(n // 4, 3 * n // 4)
    U = np.empty(len(cols), complex)
    for j, c in enumerate(cols):
        r = np.sqrt((x[0, c] - x) ** 2 + y**2 + z**2)
        U[j] = np.sum(samples(F) * z * (1 - 1j * k * r) * np.exp(1j * k * r) / (2 * np.pi * r**3)) * dx**2
    exact = rw.RWAngularSpectrum(z, F)[n // 2, cols]
    fresnel = rw.RWForvard(z, F)[n // 2, cols]
    assert np.max(abs(exact - U)) / np.max(abs(U)) < 1e-3
    assert np.max(abs(fresnel - U)) / np.max(abs(U)) > 0.1
    np.testing.assert_array_equal(F, kept)
    assert np.array_equal(rw.RWSystem([("RWAngularSpectrum", z)], F)[n // 2, cols], exact)


def test_focal_plane_is_the_fraunhofer_sum_on_its_window():
    # dx^2 / (i lambda f) E F E^T, E[k, j] = exp(-2 pi i u_k x_j / (lambda f)), on odd sizes
    # too; the output is a field of the window's grid; bad values name the command.
    rng = np.random.default_rng(29)
    for N, n in [(48, 20), (33, 17)]:
        F = field_of(rng.normal(size=(N, N)) + 1j * rng.normal(size=(N, N)), size=0.003)
        keep = F.copy()
        f, window = 0.25, 6e-4
        G = rw.RWFocalPlane(f, window, n, F)
        x = (np.arange(N) - N // 2) * 0.003 / N
        u = (np.arange(n) - n // 2) * window / n
        E = np.exp(-2j * np.pi * np.outer(u, x) / (LAM * f))
        expected = (0.003 / N) ** 2 / (1j * LAM * f) * E @ samples(F) @ E.T
        assert G.shape == (n, n + 1) and np.array_equal(G[:5, n].real, [window, LAM, n, 0, 0])
        assert np.max(np.abs(samples(G) - expected)) < 1e-12 * np.max(np.abs(expected))
        assert np.array_equal(F, keep)
    with pytest.raises(rw.RaywrightError, match=r"RWFocalPlane: Focal length f must be positive and finite\."):
        rw.RWFocalPlane(-1, 1e-3, 16, F)
    with pytest.raises(rw.RaywrightError, match=r"RWFocalPlane: Window size must be positive and finite\."):
        rw.RWFocalPlane(1, 0, 16, F)
