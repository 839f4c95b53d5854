"""The image metrics with NumPy's shapes: every frequency axis of RWMTF is a 1-d array, and
radii, fractions or frequencies given as a 1-d array (or a number) give 1-d results; a 2-d
array gives results of its shape, as in Octave."""
import numpy as np

from . import _raywright


def _as_given(given, results):
    """The host's 2-d results as 1-d arrays when `given` is a number or a 1-d array."""
    if given is None or np.ndim(given) <= 1:
        return tuple(np.ravel(r).copy() for r in results)  # arrays of their own
    return results


def RWEncircledEnergy(*args, **kwargs):
    results = _raywright.RWEncircledEnergy(*args, **kwargs)
    return _as_given(args[1] if len(args) > 1 else None, results)


def RWMTF(*args, **kwargs):
    results = _raywright.RWMTF(*args, **kwargs)
    if len(args) > 1:
        return _as_given(args[1], results)
    M, fx, fy = results
    return M, np.ravel(fx).copy(), np.ravel(fy).copy()


RWEncircledEnergy.__doc__ = _raywright.RWEncircledEnergy.__doc__
RWMTF.__doc__ = _raywright.RWMTF.__doc__
