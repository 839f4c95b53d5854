"""Systems of steps and the modes of a resonator: RWSystem returns its power read-out as a
1-d array; RWModes takes its tolerance and full output as keywords."""
import numpy as np

from . import _raywright


def RWSystem(*args, **kwargs):
    return _raywright.RWSystem(*args, **kwargs)   # P comes as a 1-d array


RWSystem.__doc__ = _raywright.RWSystem.__doc__.replace(
    "Python: the arguments in the same order;",
    "Python: RWSystem(steps, Fin) returns the field, RWSystem(steps, Fin, repeats) the field\n"
    "and P as a 1-d array; a step is a tuple (rw.RWLens, f, 0, 0) or (\"RWLens\", f, 0, 0).\n"
    "The arguments in the same order;", 1)


def RWModes(*args, full_output=False, tol=None, **unknown):
    if unknown:
        raise TypeError("RWModes takes positional arguments and the keywords full_output and tol only, not %r"
                        % next(iter(unknown)))
    if tol is not None:
        args = args + ("tol", tol)
    result = _raywright.RWModes(*args)
    V, g, trips = result
    return (V, g, int(trips)) if full_output else (V, g)


RWModes.__doc__ = (
    "RWModes(steps, F0, k, full_output=False, tol=1e-8) -> (V, g) or (V, g, trips)\n\n"
    "Python: V is a list of k fields, g a 1-d complex array; with full_output=True also\n"
    "the number of round trips as an int. tol is a keyword (or, as in Octave, the two\n"
    "arguments \"tol\", t after k).\n\n"
    + _raywright.RWModes.__doc__.split("\n--\n\n", 1)[-1])
