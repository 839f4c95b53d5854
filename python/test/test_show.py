"""raywright.show, the matplotlib picture of a field."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402

import raywright as rw  # noqa: E402


@pytest.fixture
def field():
    return rw.RWForvard(0.5, rw.RWRectAperture(0.003, 0.001, 1e-3, 0, 0, rw.RWBegin(0.01, 1e-6, 64)))


def test_image_data_are_the_read_outs_and_axes_the_grid(field):
    keep = field.copy()
    spacing = 0.01 / 64
    for mode, expected in [("intensity", rw.RWIntensity(0, field)), ("phase", rw.RWPhase(field)),
                           ("log", np.log10(np.maximum(rw.RWIntensity(1, field), 1e-6)))]:
        image = rw.show(field, mode, unit=None, decades=6)
        assert np.array_equal(image.get_array(), expected)
        assert image.axes.get_xlim() == pytest.approx((-32.5 * spacing, 31.5 * spacing))
        assert image.axes.get_ylim() == pytest.approx((-32.5 * spacing, 31.5 * spacing))
        assert "N = 64" in image.axes.get_title() and "lambda = 1e-06" in image.axes.get_title()
        # One look with Octave's RWShow: its colour map and the texts above its colour bars.
        assert image.get_cmap().name == "viridis"
        bar_title = image.colorbar.ax.get_title()
        assert bar_title == {"intensity": "intensity $|F|^2$", "phase": "phase [rad]",
                             "log": "$\\log_{10}$ (intensity / peak)"}[mode], bar_title
        plt.close(image.figure)
    assert np.array_equal(field, keep)


def test_an_inverted_grid_is_drawn_the_right_way_round(field):
    beyond = rw.RWLensForvard(0.5, 1.0, field)  # past the focus: negative size
    assert beyond[0, 64].real < 0
    image = rw.show(beyond)
    assert np.array_equal(image.get_array(), rw.RWIntensity(0, beyond)[::-1, ::-1])
    assert "inverted" in image.axes.get_title()
    lo, hi = image.axes.get_xlim()
    assert lo < hi
    plt.close(image.figure)


def test_defaults_are_those_of_rwshow(field):
    # Octave's RWShow: 4 decades, axes in the unit in which the side reads 1 to 1000.
    image = rw.show(field, "log")
    assert np.array_equal(image.get_array(), np.log10(np.maximum(rw.RWIntensity(1, field), 1e-4)))
    assert image.get_clim()[0] == -4
    assert image.axes.get_xlabel() == "x [mm]"
    assert image.axes.get_xlim() == pytest.approx((-32.5 * 0.01 / 64 * 1e3, 31.5 * 0.01 / 64 * 1e3))
    plt.close(image.figure)
    for size, label in [(2.0, "x [m]"), (2e-5, "x [\u00b5m]"), (3e-10, "x [nm]")]:
        image = rw.show(rw.RWBegin(size, 1e-6, 16))
        assert image.axes.get_xlabel() == label, size
        plt.close(image.figure)
    image = rw.show(field, unit="")
    assert image.axes.get_xlabel() == "x"
    plt.close(image.figure)


def test_units_and_crop(field):
    image = rw.show(field, unit="mm", crop=0.5)
    assert image.get_array().shape == (32, 32)
    assert image.axes.get_xlabel() == "x [mm]"
    assert image.axes.get_xlim()[1] == pytest.approx((15 + 0.5) * 0.01 / 64 * 1e3)
    plt.close(image.figure)


@pytest.mark.parametrize("args, text", [
    ((np.ones((4, 4)),), "show: Input field is not a Raywright field."),
    (("field",), "show: Input field is not a Raywright field."),
    ((None, "colour"), "show: mode must be"),
    ((None, "log", None, "inch"), "show: unit must be"),
    ((None, "log", None, None, 2), "show: crop must be"),
])
def test_bad_input_is_refused_with_the_name(field, args, text):
    args = tuple(field if a is None and k == 0 else a for k, a in enumerate(args))
    with pytest.raises(rw.RaywrightError, match="^" + text):
        rw.show(*args)
