"""Systems of steps and the modes of a resonator: RWSystem returns its power read-out as a
1-d array; RWModes finds the eigenmodes of a round trip with SciPy's ARPACK eigen-solver."""
import numpy as np

from . import _raywright

# Steps whose output is not a linear function of their input field.
NONLINEAR_STEPS = ("RWGain", "RWNormal", "RWSubPhase", "RWSubIntensity", "RWRandomIntensity", "RWGaussHermite")


def RWSystem(*args, **kwargs):
    return _raywright.RWSystem(*args, **kwargs)   # P comes as a 1-d array


RWSystem.__doc__ = _raywright.RWSystem.__doc__.replace(
    "Python: the arguments in the same order;",
    "Python: RWSystem(steps, Fin) returns the field, RWSystem(steps, Fin, repeats) the field\n"
    "and P as a 1-d array; a step is a tuple (rw.RWLens, f, 0, 0) or (\"RWLens\", f, 0, 0).\n"
    "The arguments in the same order;", 1)


def _step_name(step):
    if isinstance(step, (tuple, list)) and step:
        head = step[0]
        return head if isinstance(head, str) else getattr(head, "__name__", None)
    return None


def _grid(F):
    return F.shape[0], tuple(np.real(np.asarray(F)[:5, -1]))


def _start_vector(F0, n):
    """The samples of F0 with a fixed pseudo-random part of 1 % of their norm (alone for a
    zero field): a start with a symmetry (a plane wave has no odd part) would leave out
    every mode without it. The numbers of Octave's RWModes."""
    k = np.arange(1, n * n + 1, dtype=float)
    noise = (np.mod(np.sin(k * 12.9898) * 43758.5453, 1) - 0.5) + 1j * (np.mod(np.sin(k * 78.233) * 43758.5453, 1) - 0.5)
    v = np.reshape(F0[:, :n], -1, order="F").astype(complex)
    scale = np.linalg.norm(v) or 100.0
    return v + noise * (0.01 * scale / np.linalg.norm(noise))


def _read_tol(tol, unknown):
    """tol checked as Octave's RWModes checks it; any other keyword refused."""
    error = _raywright.RaywrightError
    if unknown:
        raise error("RWModes: Unknown option '%s' (the option is 'tol')." % next(iter(unknown)))
    if not isinstance(tol, (int, float, np.integer, np.floating)) or not 0 < tol < 1:
        raise error("RWModes: tol must be a real scalar with 0 < tol < 1.")
    return float(tol)


def RWModes(steps, F0, k, full_output=False, tol=1e-12, **unknown):
    """RWModes(steps, F0, k, full_output=False, tol=1e-12) -> (V, g) or (V, g, trips)

    The k eigenmodes of the round trip `steps` (a list of steps as RWSystem takes them,
    applied once, every step linear) with the largest |g|, found by
    scipy.sparse.linalg.eigs (ARPACK) on the round trip as a LinearOperator. `F0` gives
    the grid and the solver's start vector (with a fixed pseudo-random part of 1 % added,
    so that a start with a symmetry, such as a plane wave, misses no mode). g is a 1-d
    complex array sorted by |g| descending (loss per round trip 1 - |g|^2, phase arg g);
    V a list of k fields on the grid of F0, each of unit power (sum |F|^2 (size/N)^2 = 1),
    its largest sample real and positive. With full_output=True also the number of round
    trips RWModes applied, the one for its checks included.

    tol is the solver's relative tolerance, a real scalar with 0 < tol < 1: each mode
    comes back from one round trip as g V to a residual of tol |g| times its norm. The
    error of g is then of the order of tol or less (measured on plane mirrors: below
    tol/10 in the loss); a larger tol costs fewer round trips. ARPACK works with a
    Krylov basis of max(2 m + 1, 20) vectors for m eigenvalues; for k > 1 it asks k + 2:
    a mode of the same g as another (the pairs of square or round mirrors) enters a
    single start vector only through rounding, which the default tolerance gives the
    time to find; with a large tol such a partner may be missing, and the modes after it
    move up. The first round trip, of the start vector, checks the steps and is the
    solver's first.

    A step that is not linear (RWGain, RWNormal, RWSubPhase, RWSubIntensity,
    RWRandomIntensity, RWGaussHermite) and a round trip that does not return to the grid
    of F0 raise RaywrightError naming the step, as do an unknown option and a tol out of
    range.

    Example: the lowest modes of a confocal resonator with square mirrors
        n, lam, L, a = 128, 1e-6, 1.0, 8e-4
        dx = (lam * L / n) ** 0.5
        trip = [(rw.RWRectAperture, 2 * a, 2 * a, 0, 0, 0), (rw.RWLens, L / 2, 0, 0),
                (rw.RWForvard, L)]
        V, g = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 4)
        loss = 1 - abs(g) ** 2
        _, g1, trips = rw.RWModes(trip, rw.RWBegin(n * dx, lam, n), 1, full_output=True, tol=1e-6)
    """
    from scipy.sparse.linalg import LinearOperator, eigs

    error = _raywright.RaywrightError
    tol = _read_tol(tol, unknown)
    if isinstance(steps, (list, tuple)):
        for number, step in enumerate(steps, 1):
            name = _step_name(step)
            if name in NONLINEAR_STEPS:
                raise error("RWModes: step %d (%s): Not linear: the modes need a linear round trip." % (number, name))
    # The round trip of the start vector checks the steps and the grid, and answers the
    # solver's first request.
    first, start = F0, None
    try:
        samples = np.asarray(F0)
    except (TypeError, ValueError):
        samples = None
    if samples is not None and samples.ndim == 2 and samples.dtype in (np.float64, np.complex128) \
            and samples.shape[0] > 0 and samples.shape[1] == samples.shape[0] + 1:
        n = samples.shape[0]
        start = _start_vector(samples, n)
        first = np.array(samples, dtype=complex, order="F")
        first[:, :n] = np.reshape(start, (n, n), order="F")
    try:
        F1 = _raywright.RWSystem(steps, first)
    except error as e:
        raise error("RWModes: " + str(e).replace("RWSystem: ", "", 1)) from None
    F0 = np.asfortranarray(F0, dtype=complex)
    if _grid(F1) != _grid(F0):
        leaving, F = len(steps), F0
        for number, step in enumerate(steps, 1):
            G = _raywright.RWSystem([step], F)
            if _grid(G) != _grid(F0) and _grid(F) == _grid(F0):
                leaving = number
            F = G
        raise error("RWModes: step %d (%s): The round trip does not return to the grid of F0."
                    % (leaving, _step_name(steps[leaving - 1])))
    n = F0.shape[0]
    if isinstance(k, bool) or not isinstance(k, (int, float, np.integer, np.floating)) or k != int(k) \
            or not 1 <= k <= n * n - 2:
        raise error("RWModes: k must be a whole number from 1 to N^2 - 2.")
    k = int(k)
    trips = [1]   # the checks' round trip
    pending = [(start, np.reshape(F1[:, :n], -1, order="F"))] if start is not None else []
    if start is None:   # a field the package took in another form: start from its samples
        start = _start_vector(F0, n)
    field = F0.copy(order="F")

    def round_trip(x):
        # The solver's first request, a multiple of the start vector, is answered from
        # the round trip the checks made of it (the round trip is linear).
        if pending:
            v, answer = pending.pop()
            scale = np.vdot(v, x) / np.vdot(v, v)
            if np.linalg.norm(x - scale * v) <= 1e-14 * np.linalg.norm(x):
                return scale * answer
        field[:, :n] = np.reshape(x, (n, n), order="F")
        trips[0] += 1
        return np.reshape(_raywright.RWSystem(steps, field)[:, :n], -1, order="F")

    operator = LinearOperator((n * n, n * n), matvec=round_trip, dtype=complex)
    # For k > 1 two more than asked: a single start vector finds a mode degenerate with
    # another (symmetric mirrors) only through rounding, and two more make that reliable
    # at the default tolerance. For k = 1 the mode is right whether or not a partner of
    # it is found.
    wanted = min(k + 2 * (k > 1), n * n - 2)
    g, U = eigs(operator, k=wanted, which="LM", v0=start, maxiter=1000, tol=tol,
                ncv=min(n * n, max(2 * wanted + 1, 20)))
    order = np.argsort(-np.abs(g), kind="stable")[:k]
    g = g[order]
    dx = F0[0, n].real / n
    V = []
    for j in order:
        u = U[:, j]
        at = np.argmax(np.abs(u))
        u = u * (abs(u[at]) / u[at]) / (np.linalg.norm(u) * dx)
        F = F0.copy(order="F")
        F[:, :n] = np.reshape(u, (n, n), order="F")
        V.append(F)
    return (V, g, trips[0]) if full_output else (V, g)
