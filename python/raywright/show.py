"""show(F): a matplotlib picture of a field, the Python counterpart of Octave's RWShow."""
import numpy as np

from ._raywright import RWIntensity, RWPhase, RaywrightError

_UNITS = {None: 1.0, "": 1.0, "m": 1.0, "mm": 1e3, "um": 1e6, "nm": 1e9}
_MODES = ("intensity", "log", "phase")


def _auto_unit(side):
    """The unit in which the grid's side (in metres) reads 1 or more: m, mm, um or nm."""
    return next((u for u in ("m", "mm", "um") if side * _UNITS[u] >= 1), "nm")


def show(F, mode="intensity", ax=None, unit="auto", crop=None, decades=4):
    """Draws a field: its intensity, intensity in decades, or phase.

    image = show(F, mode='intensity', ax=None, unit='auto', crop=None, decades=4)

    F        a Raywright field (never changed)
    mode     'intensity' (maximum 1), 'log' (log10 of the intensity, down to -decades),
             or 'phase' (radians); 'intensity' is |F|^2 as RWIntensity(0, F) gives it
    ax       the matplotlib axes to draw in; a new figure when None
    unit     'auto' (default): the grid's unit taken as metres, shown in the unit in
             which the grid's side reads 1 to 1000 (m, mm, um or nm); 'm', 'mm', 'um'
             or 'nm': that unit; None or '': the grid's own numbers, unconverted
    crop     None, or a fraction in (0, 1]: show only that central part of the grid
    decades  the range of the 'log' picture (default 4)

    The defaults are those of Octave's RWShow.

    The axes are the sample positions of the grid: sample (r, c) at x = (c - N//2)*size/N,
    y = (r - N//2)*size/N, x to the right and y upwards. A field in spherical coordinates
    beyond a focus has a negative size (an inverted grid): it is drawn the right way round
    and the title says so. Returns the AxesImage; a colour bar is added.

    Example:
        F = raywright.RWBegin(0.01, 1e-6, 256)
        F = raywright.RWCircAperture(0.001, 0, 0, F)
        raywright.show(raywright.RWForvard(2, F), 'log', unit='mm')
    """
    if mode not in _MODES:
        raise RaywrightError("show: mode must be one of %s, not %r." % (", ".join(_MODES), mode))
    if unit != "auto" and unit not in _UNITS:
        raise RaywrightError("show: unit must be 'auto', 'm', 'mm', 'um', 'nm' or None, not %r." % (unit,))
    if crop is not None and not (isinstance(crop, (int, float)) and 0 < crop <= 1):
        raise RaywrightError("show: crop must be a fraction in (0, 1].")
    try:
        picture = RWPhase(F) if mode == "phase" else RWIntensity(1 if mode == "log" else 0, F)
    except RaywrightError as e:
        raise RaywrightError("show: " + str(e).split(": ", 1)[1]) from None
    params = np.asarray(F)[:5, -1].real
    size, lam, n = float(params[0]), float(params[1]), picture.shape[0]
    if mode == "log":
        picture = np.log10(np.maximum(picture, 10.0 ** -decades))

    if unit == "auto":
        unit = _auto_unit(abs(size))
    inverted = size < 0
    if inverted:  # sample positions run the other way: turn the picture round
        picture = picture[::-1, ::-1]
    spacing = abs(size) / n * _UNITS[unit]
    first, last = (0 - n // 2) * spacing, (n - 1 - n // 2) * spacing
    keep = slice(None)
    if crop is not None and crop < 1:
        half = max(1, int(round(crop * n / 2)))
        keep = slice(max(0, n // 2 - half), min(n, n // 2 + half))
        first, last = (keep.start - n // 2) * spacing, (keep.stop - 1 - n // 2) * spacing
    picture = picture[keep, keep]
    extent = (first - spacing / 2, last + spacing / 2, first - spacing / 2, last + spacing / 2)

    import matplotlib.pyplot as plt

    if ax is None:
        _, ax = plt.subplots()
    # The look of Octave's RWShow: viridis, the measure above the colour bar (clear of a
    # neighbouring panel's y label), axes "x [mm]".
    image = ax.imshow(picture, origin="lower", extent=extent, cmap="viridis",
                      vmin=-decades if mode == "log" else None, interpolation="nearest")
    label = {"intensity": "intensity $|F|^2$", "log": "$\\log_{10}$ (intensity / peak)", "phase": "phase [rad]"}[mode]
    bar = ax.figure.colorbar(image, ax=ax)
    bar.ax.set_title(label, fontsize="medium")
    length = " [%s]" % ("\u00b5m" if unit == "um" else unit) if unit else ""
    ax.set_xlabel("x" + length)
    ax.set_ylabel("y" + length)
    title = "size = %g, lambda = %g, N = %d" % (size, lam, n)
    if inverted:
        title += "\ninverted grid (beyond a focus), shown the right way round"
    ax.set_title(title)
    return image
