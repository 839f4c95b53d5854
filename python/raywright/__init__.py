"""Raywright for Python: the optical toolbox's commands over the same core as the Octave
and MATLAB plug-ins, with the same names, argument order, messages and results.

    import raywright as rw
    F = rw.RWBegin(0.01, 1e-6, 256)          # 10 mm grid, 1 um light, 256 x 256 samples
    F = rw.RWCircAperture(0.002, 0, 0, F)
    F = rw.RWForvard(0.5, F)
    I = rw.RWIntensity(1, F)                 # 256 x 256, maximum 1
    rw.show(F, 'log')                        # matplotlib picture

A field is a complex128 NumPy array of shape (N, N + 1) in Fortran order: F[r, c] is
Octave's F(r + 1, c + 1), the last column holds size, lambda, N, curvature and fft_count.
Inputs are never changed; every output is a new array. help(rw.RWForvard) shows a
command's help text, with its example in Python. rw.study(fn, tasks, engine=...) runs a
study serially, on local processes or on a Dask cluster; rw.studies holds the gallery's.
"""
from ._raywright import RaywrightError, commands
from . import _raywright
from .show import show
from .study import StudyError, study
from . import studies

globals().update({name: getattr(_raywright, name) for name in commands})
from .system import RWSystem, RWModes  # noqa: E402  (RWSystem's P as a 1-d array)
from .metrics import RWEncircledEnergy, RWMTF  # noqa: E402  (1-d axes and results)

__version__ = "1.0.0"
__all__ = ["RaywrightError", "StudyError", "show", "study", "studies", "RWModes", *commands]
