"""RWSystem and RWModes in Python: the steps give the bits of the commands called one by one
(field and power, real or complex input, any thread count), steps are checked before any
runs and refusals name the step; the modes of a confocal resonator against a Nystrom
quadrature of its kernel, each an eigenvector of the round trip; the tolerance option with
its count of round trips."""
import os
import shutil
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import raywright as rw
from conftest import field_of


def one_by_one(steps, F, repeats):
    """The literal loop, with the power summed in column-major order as Octave's sum does."""
    P = []
    for _ in range(repeats):
        for step in steps:
            command = getattr(rw, step[0]) if isinstance(step[0], str) else step[0]
            F = command(*step[1:], F)
            if isinstance(F, tuple):  # RWNormal's field
                F = F[0]
        I = rw.RWIntensity(0, F)
        P.append(np.cumsum(I.ravel(order="F"))[-1] * (F[0, -1].real / F.shape[0]) ** 2)
    return F, np.array(P)


def every_step(n):
    profile = np.asfortranarray(0.5 + (np.arange(n * n).reshape(n, n, order="F") % 11) / 10)
    index = np.asfortranarray(1 + 1e-4 * (np.arange(n * n).reshape(n, n, order="F") % 7) - 1e-3j)
    return [
        ("RWGaussHermite", 2, 1, 1, 0.002), (rw.RWGaussAperture, 0.004, 0.001, -0.0005, 0.5),
        ("RWTilt", 1e-4, -2e-4), (rw.RWLens, 0.5, 0.001, -0.0005), ("RWAxicon", 3.1, 1.5, 0.001, -0.0005),
        ("RWZernike", 4, -2, 0.004, 1.5), ("RWCircAperture", 0.0045, 0.001, -0.0005),
        ("RWCircScreen", 0.0005, 0, 0), ("RWRectAperture", 0.008, 0.006, 0.001, -0.0005, 30),
        ("RWRectScreen", 0.001, 0.0005, 0, 0, 10), ("RWGaussScreen", 0.001, 0.001, 0, 0.5),
        ("RWSuperGaussAperture", 0.004, 4, 0, 0, 1), ("RWSuperGaussScreen", 0.0005, 2, 0, 0, 0.5),
        ("RWIntAttenuator", 0.7), ("RWRandomPhase", 7, 3), ("RWMultPhase", profile),
        ("RWMultIntensity", profile), ("RWGain", 1, 0.5, 2), (rw.RWForvard, 0.1), ("RWFresnel", 0.1),
        ("RWFieldFFT", 1), ("RWFieldFFT", -1), ("RWSteps", 0.002, 2, index),
        ("RWReflectMultilayer", 1, 1, 1.52 + 0.01j, np.array([[1.38], [2.1 - 0.1j]]), np.array([[1e-7], [5e-8]]), 0.3),
        ("RWTransmitMultilayer", 0, 1, 1.52, np.array([[1.38], [2.1]]), np.array([[1e-7], [5e-8]]), 0.2),
        ("RWNormal",), ("RWLensForvard", 1, 0.4), ("RWLensFresnel", -2, 0.5), ("RWConvert",),
        ("RWSubPhase", profile), ("RWSubIntensity", profile), ("RWRandomIntensity", 7),
        ("RWInterpol", 0.012, n + 45, 0.001, -0.0005, 30, 1.2), ("RWForward", 0.3, 0.01, n),
        ("RWTurbulence", 0.002, 0.05, 1e-4, 9),
    ]


def same_bits(a, b):
    return a.shape == b.shape and a.tobytes(order="F") == b.tobytes(order="F")


@pytest.mark.parametrize("kind", ["complex", "real"])
def test_every_step_gives_the_bits_of_the_commands_one_by_one(kind):
    n = 96
    rng = np.random.default_rng(n)
    samples = rng.normal(size=(n, n)) + (1j * rng.normal(size=(n, n)) if kind == "complex" else 0)
    F = field_of(samples)
    if kind == "real":
        F = np.asfortranarray(F.real)
    keep = F.copy()
    steps = every_step(n)
    G, Q = one_by_one(steps, F, 2)
    saved = os.environ.get("RAYWRIGHT_THREADS")
    try:
        for threads in ("1", "4"):
            os.environ["RAYWRIGHT_THREADS"] = threads
            H, P = rw.RWSystem(steps, F, 2)
            assert same_bits(H, G) and same_bits(P, Q), threads
            assert P.ndim == 1 and P.shape == (2,)
    finally:
        os.environ.pop("RAYWRIGHT_THREADS", None)
        if saved is not None:
            os.environ["RAYWRIGHT_THREADS"] = saved
    assert same_bits(F, keep)
    assert same_bits(rw.RWSystem(steps[:3], F), one_by_one(steps[:3], F, 1)[0])


@pytest.mark.parametrize("kind", ["complex", "real"])
def test_fused_pointwise_runs_give_the_bits_of_the_commands_one_by_one(kind):
    """Runs of pointwise steps in one pass, before RWForvard (its first pass), after it (its
    last pass) and between steps that take no part, at 1, 2, 3 and 7 threads."""
    n = 320
    rng = np.random.default_rng(n)
    samples = rng.normal(size=(n, n)) + (1j * rng.normal(size=(n, n)) if kind == "complex" else 0)
    F = field_of(samples)
    if kind == "real":
        F = np.asfortranarray(F.real)
    keep = F.copy()
    pointwise = (every_step(n)[1:18] + every_step(n)[29:32] + every_step(n)[23:25] + every_step(n)[:1] +
                 every_step(n)[34:35])
    gallery = [("RWGain", 0.05, 0.5, 1), (rw.RWCircAperture, 0.004, 0, 0), (rw.RWLens, 2, 0, 0), (rw.RWForvard, 1),
               (rw.RWCircAperture, 0.004, 0, 0), (rw.RWLens, 2, 0, 0), (rw.RWForvard, 1)]
    systems = [gallery, pointwise, [(rw.RWForvard, 0.1)] + pointwise[:6] + [("RWNormal",)] + pointwise[6:12],
               pointwise[12:] + [("RWFresnel", 0.1)] + pointwise[:3] + [(rw.RWForvard, 0.1)] + pointwise[3:5]]
    saved = os.environ.get("RAYWRIGHT_THREADS")
    try:
        for steps in systems:
            G, Q = one_by_one(steps, F, 2)
            for threads in ("1", "2", "3", "7"):
                os.environ["RAYWRIGHT_THREADS"] = threads
                H, P = rw.RWSystem(steps, F, 2)
                assert same_bits(H, G) and same_bits(P, Q), (len(steps), threads)
            os.environ.pop("RAYWRIGHT_THREADS", None)
    finally:
        os.environ.pop("RAYWRIGHT_THREADS", None)
        if saved is not None:
            os.environ["RAYWRIGHT_THREADS"] = saved
    assert same_bits(F, keep)


def RWLens_of_the_user(*args):
    return args[-1]


RWLens_of_the_user.__name__ = "RWLens"


def test_refusals_name_the_step_and_come_before_any_step_runs():
    F = rw.RWBegin(0.01, 1e-6, 16)
    long = (rw.RWSteps, 0.01, 2e9, np.ones((16, 16)))  # would run for hours
    cases = [
        ([long, (rw.RWLens, "a", 0, 0)], "step 2 (RWLens): Input must be real scalar."),
        ([long, (rw.RWLens, 1, 0)], "step 2 (RWLens): expects four input arguments"),
        ([long, ("RWInterpol", 0.01, 3, 0, 0, 0, 1)], "step 2 (RWInterpol): New grid dimension must be at least 5."),
        ([long, (rw.RWIntensity, 1)], "step 2 (RWIntensity): Not a step: a step's command takes the field last and returns a field."),
        ([long, (rw.RWSystem, [])], "step 2 (RWSystem): Not a step: a step's command takes the field last and returns a field."),
        ([long, ("RWFoo",)], "step 2 (RWFoo): No such command."),
        ([long, 5], "step 2: A step must be a tuple (command, arguments...)."),
        ([long, ()], "step 2: A step must be a tuple (command, arguments...)."),
        ([long, (5, 1)], "step 2: A step must start with a command or its name."),
        ([("RWLensForvard", 1, 0.5), ("RWLens", 1, 0, 0)], "step 2 (RWLens): No spherical coordinates allowed. Use RWConvert first"),
        ([], "Steps must hold at least one step."),
        ("RWLens", "Steps must be a list of steps, each a tuple (command, arguments...)."),
        (np.array([("RWLens", 1, 0, 0)], dtype=object),
         "Steps must be a list of steps, each a tuple (command, arguments...), not a NumPy array."),
        (np.array(5), "Steps must be a list of steps, each a tuple (command, arguments...), not a NumPy array."),
        ([long, (RWLens_of_the_user, 1, 0, 0)],
         "step 2: A step's function must be one of the toolbox's commands (raywright.RWLens or its name); "
         f"{RWLens_of_the_user!r} is not."),
    ]
    for steps, message in cases:
        with pytest.raises(rw.RaywrightError) as caught:
            rw.RWSystem(steps, F)
        assert str(caught.value) == "RWSystem: " + message
    with pytest.raises(rw.RaywrightError, match=r"^RWSystem: Repeats must be at least 1\.$"):
        rw.RWSystem([(rw.RWLens, 1, 0, 0)], F, 0)
    for repeats in (2.5, float("nan"), 1e-300):
        with pytest.raises(rw.RaywrightError, match=r"^RWSystem: Repeats must be a whole number\.$"):
            rw.RWSystem([(rw.RWLens, 1, 0, 0)], F, repeats)


def prolate(c, m=200):
    """Slepian and Pollak's eigenvalues: (c / 2 pi) |mu|^2 of exp(i c s t) on [-1, 1]."""
    x, w = np.polynomial.legendre.leggauss(m)
    A = np.sqrt(w)[:, None] * np.exp(1j * c * np.outer(x, x)) * np.sqrt(w)[None, :]
    return np.sort(c / (2 * np.pi) * np.abs(np.linalg.eigvals(A)) ** 2)[::-1]


def confocal(n, c, curved=True):
    """Square mirrors (each sample weighted by the fraction of its cell on the mirror) of
    radius L (plane ones with curved=False, Fresnel number c / 2 pi), spacing L, on a grid
    with n dx^2 = lambda L."""
    lam, L = 1e-6, 1.0
    dx, a = (lam * L / n) ** 0.5, (c * lam * L / (2 * np.pi)) ** 0.5
    x = (np.arange(n) - n // 2) * dx
    w = np.maximum(0, np.minimum(x + dx / 2, a) - np.maximum(x - dx / 2, -a)) / dx
    steps = [(rw.RWMultIntensity, np.asfortranarray(np.outer(w, w) ** 2))] + \
        [(rw.RWLens, L / 2, 0, 0)] * curved + [(rw.RWForvard, L)]
    return steps, rw.RWBegin(n * dx, lam, n)


def test_confocal_modes_against_the_prolate_eigenvalues():
    lam = prolate(4.0)
    assert np.allclose(lam[:4], [0.995885, 0.912107, 0.519055, 0.110211], atol=1e-6)
    reference = 1 - np.sort(np.outer(lam[:2], lam[:2]).ravel())[::-1]
    losses = []
    for n in (142, 286):
        steps, F0 = confocal(n, 4.0)
        V, g, trips = rw.RWModes(steps, F0, 4, full_output=True)
        assert g.shape == (4,) and np.all(np.diff(np.abs(g)) <= 0) and trips > 0
        dx = F0[0, n].real / n
        for mode, gain in zip(V, g):
            u = mode[:, :n]
            assert mode.shape == F0.shape and np.array_equal(mode[:, n], F0[:, n])
            assert abs(np.sum(np.abs(u) ** 2) * dx ** 2 - 1) < 1e-12
            back = rw.RWSystem(steps, mode)[:, :n]
            assert np.linalg.norm(back - gain * u) / np.linalg.norm(u) < 1e-4   # sqrt(tol)
        losses.append(1 - np.abs(g) ** 2)
    extrapolated = (286 * losses[1] - 142 * losses[0]) / (286 - 142)
    assert np.max(np.abs(extrapolated / reference - 1)) < 5e-3


def test_modes_tolerance_bounds_the_relative_error_of_the_loss():
    # Plane mirrors at Fresnel number 2: looser tolerances cost fewer round trips and keep
    # the loss within tol of itself.
    steps, F0 = confocal(136, 4 * np.pi, curved=False)
    _, g, trips = rw.RWModes(steps, F0, 1, full_output=True, tol=1e-12)
    loss = 1 - abs(g[0]) ** 2
    for tol in (1e-6, 1e-3):
        V, g1, few = rw.RWModes(steps, F0, 1, full_output=True, tol=tol)
        assert few < trips, (tol, few, trips)
        assert abs((1 - abs(g1[0]) ** 2) / loss - 1) < tol
        u = V[0][:, :136]
        back = rw.RWSystem(steps, V[0])[:, :136]
        assert np.linalg.norm(back - g1[0] * u) / np.linalg.norm(u) <= tol ** 0.5 * abs(g1[0])


def test_modes_options():
    steps, F0 = confocal(16, 1.0)
    keep = F0.copy()
    with pytest.raises(TypeError, match="keywords full_output and tol"):
        rw.RWModes(steps, F0, 1, tols=1e-6)
    cases = [({"tol": v}, "tol must be a real scalar with 0 < tol < 1.")
         for v in (0, 1, -1e-6, 2, np.nan, np.inf, 1e-6j, [1e-6, 1e-6], "a", True, np.array([1e-6, 1e-6]))]
    for options, message in cases:
        with pytest.raises(rw.RaywrightError) as caught:
            rw.RWModes(steps, F0, 1, **options)
        assert str(caught.value) == "RWModes: " + message
    assert np.array_equal(F0, keep)
    _, g = rw.RWModes(steps, F0, 1)
    _, g1 = rw.RWModes(steps, F0, 1, tol=np.float32(1e-8))
    assert abs(g1[0] - g[0]) < 1e-7


def test_modes_refuse_what_has_no_modes():
    steps, F0 = confocal(16, 1.0)
    cases = [
        (steps + [(rw.RWGain, 1, 0.5, 1)], 2, "step 4 (RWGain): Not linear: the modes need a linear round trip."),
        (steps + [("RWInterpol", 0.01, 20, 0, 0, 0, 1)], 2, "step 4 (RWInterpol): The round trip does not return to the grid of F0."),
        ([("RWLens", "a", 0, 0)], 2, "step 1 (RWLens): Input must be real scalar."),
        (steps, 0, "k must be a whole number from 1 to N^2 - 2."),
        (steps, 2.5, "k must be a whole number from 1 to N^2 - 2."),
        (steps, 255, "k must be a whole number from 1 to N^2 - 2."),
    ]
    for s, k, message in cases:
        with pytest.raises(rw.RaywrightError) as caught:
            rw.RWModes(s, F0, k)
        assert str(caught.value) == "RWModes: " + message


OCTAVE = shutil.which("octave")
MEX_DIR = os.environ.get("RW_MEX_DIR")


@pytest.mark.skipif(not (MEX_DIR and OCTAVE), reason="needs Octave and the plug-ins (RW_MEX_DIR)")
def test_modes_are_the_bits_octave_finds(tmp_path):
    # Round mirrors (their LG01 pair) from a tilted start, k = 4: g and every mode the same
    # bits in both hosts.
    script = tmp_path / "modes.m"
    script.write_text(textwrap.dedent("""
        addpath ('%s');
        n = 64; dx = sqrt (1e-6 / n);
        trip = {{'RWCircAperture', 1.2e-3, 0, 0}, {'RWLens', 1, 0, 0}, {'RWForvard', 1}};
        [V, g, trips] = RWModes (trip, RWTilt (2e-4, -1e-4, RWBegin (n * dx, 1e-6, n)), 4, 'tol', 1e-9);
        f = fopen ('%s', 'w');
        fwrite (f, [real(g(:)) imag(g(:))].', 'double');
        for j = 1:4
          u = complex (V{j}(:, 1:n));
          fwrite (f, [real(u(:)) imag(u(:))].', 'double');
        end
        fwrite (f, trips, 'double');
        fclose (f);
        """ % (MEX_DIR, tmp_path / "modes.bin")))
    subprocess.run([OCTAVE, "--no-gui", "--norc", "--quiet", "--no-window-system", "--no-history", str(script)],
                   check=True, timeout=300, stdin=subprocess.DEVNULL)
    octave = np.fromfile(str(tmp_path / "modes.bin"), dtype="<f8")
    n = 64
    dx = (1e-6 / n) ** 0.5
    trip = [(rw.RWCircAperture, 1.2e-3, 0, 0), (rw.RWLens, 1, 0, 0), (rw.RWForvard, 1)]
    V, g, trips = rw.RWModes(trip, rw.RWTilt(2e-4, -1e-4, rw.RWBegin(n * dx, 1e-6, n)), 4,
                             full_output=True, tol=1e-9)
    python = np.concatenate([g] + [v[:, :n].ravel(order="F") for v in V])
    assert octave[:-1].tobytes() == np.column_stack([python.real, python.imag]).ravel().tobytes()
    assert octave[-1] == trips
    assert abs(abs(g[1]) - abs(g[2])) < 1e-9 * abs(g[1])   # the LG01 pair


def test_modes_refuse_fields_and_round_trips_without_modes_to_tell_apart():
    steps, F0 = confocal(16, 1.0)
    keep = F0.copy()

    def changed(r, c, v):
        F = F0.copy()
        F[r, c] = v
        return F

    grid = "F0's grid needs a size and a wavelength that are positive and finite."
    cases = [
        ([(rw.RWForvard, 0.1)], F0, 1, "The round trip loses no light: every mode has |g| = 1, so none stands "
         "out by its loss. Give the mirrors their edges (an aperture step, such as RWCircAperture)."),
        ([(rw.RWMultIntensity, np.zeros((16, 16))), (rw.RWForvard, 0.1)], F0, 2,
         "The round trip blocks all light: every mode has g = 0."),
        (steps, changed(2, 3, np.nan), 1, "F0 holds samples that are not finite."),
        (steps, changed(1, 16, 0), 1, grid),
        (steps, changed(0, 16, 0), 1, grid),
        (steps, changed(0, 16, np.inf), 1, grid),
        (steps, changed(1, 16, np.nan), 1, grid),
    ] + [(steps, F0, k, "k must be a whole number from 1 to N^2 - 2.") for k in (np.nan, np.inf, -np.inf, np.int8(2))]
    for s, F, k, message in cases:
        with pytest.raises(rw.RaywrightError) as caught:
            rw.RWModes(s, F, k)
        assert str(caught.value) == "RWModes: " + message
    assert np.array_equal(F0, keep)
    # Samples of 1e200 start it as samples of 1 do; rows 6 to N of the parameter column
    # are ignored, as by every command.
    _, g = rw.RWModes(steps, F0, 2, tol=1e-6)
    huge = F0.copy()
    huge[:, :16] *= 1e200
    assert np.allclose(rw.RWModes(steps, huge, 2, tol=1e-6)[1], g, rtol=0, atol=1e-12)
    assert np.array_equal(rw.RWModes(steps, changed(8, 16, 3), 2, tol=1e-6)[1], g)


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="address-space caps as Linux has them")
@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""), reason="AddressSanitizer keeps freed memory")
def test_modes_under_a_memory_cap_say_so_and_the_interpreter_goes_on():
    child = textwrap.dedent("""
        import resource
        import raywright as rw
        n = 512
        trip = [(rw.RWCircAperture, 1e-3, 0, 0), (rw.RWLens, 1, 0, 0), (rw.RWForvard, 1)]
        F0 = rw.RWBegin(n * (1e-6 / n) ** 0.5, 1e-6, n)
        _, g = rw.RWModes(trip, F0, 2, tol=1e-4)
        with open("/proc/self/status") as f:
            vm = next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (vm + 8 * 10 ** 6, resource.RLIM_INFINITY))
        try:
            rw.RWModes(trip, F0, 2, tol=1e-4)
            print("NO-MESSAGE")
        except rw.RaywrightError as e:
            print(e)
        resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        print("SAME", (rw.RWModes(trip, F0, 2, tol=1e-4)[1] == g).all())
        """)
    done = subprocess.run([sys.executable, "-c", child], capture_output=True, text=True, timeout=300,
                          env=dict(os.environ), stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    assert "RWModes: Not enough memory." in done.stdout, done.stdout
    assert "SAME True" in done.stdout, done.stdout


def test_ctrl_c_ends_a_long_run_between_steps_with_the_input_unchanged():
    """SIGINT during 2e7 repeats (over a minute): KeyboardInterrupt within seconds, with
    RWSystem's message, the input unchanged. Run in a child, whose main thread takes it."""
    import signal
    import subprocess
    import sys
    import time
    child = subprocess.Popen([sys.executable, "-c", """
import signal, time
signal.signal(signal.SIGINT, signal.default_int_handler)  # a child of a shell may ignore it
import raywright as rw
F = rw.RWBegin(0.01, 1e-6, 16); keep = F.copy(); print("ready", flush=True); started = time.time()
try:
    rw.RWSystem([("RWForvard", 0.1), (rw.RWLens, 1, 0, 0)], F, 20000000)
    print("ran to the end")
except KeyboardInterrupt as e:
    print("message:", e)
print("unchanged", (F == keep).all(), "after %.1f s" % (time.time() - started))
"""], stdout=subprocess.PIPE, text=True, env=dict(os.environ))
    try:
        assert child.stdout.readline() == "ready\n"
        time.sleep(1.5)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()  # a run that was not interrupted must not outlive the test
    assert "message: RWSystem: Interrupted (Ctrl-C) between steps; the input is unchanged." in out, out
    assert "unchanged True" in out and float(out.split("after ")[1].split()[0]) < 10, out


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="address-space caps as Linux has them")
@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""), reason="AddressSanitizer keeps freed memory")
def test_repeats_whose_power_cannot_be_held_are_refused_before_any_step_runs():
    """P of 2**31 - 1 repeats is 16 GiB: under a cap that leaves room for that array alone but
    not for the margin a call keeps (the MEX frame's rule), RWSystem answers "Not enough
    memory." at once, as Octave does, instead of starting a run of hours; under the same
    cap a reasonable run gives the bits of the uncapped one. In a child interpreter."""
    child = textwrap.dedent("""
        import resource
        import numpy as np
        import raywright as rw
        steps = [("RWForvard", 0.1), (rw.RWLens, 1, 0, 0)]
        F = rw.RWBegin(0.01, 1e-6, 16)
        keep = F.copy()
        G0, P0 = rw.RWSystem(steps, F, 200)
        with open("/proc/self/status") as f:
            vm = next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (vm + 8 * (2 ** 31 - 1) + 64 * 2 ** 20, resource.RLIM_INFINITY))
        try:
            rw.RWSystem(steps, F, 2 ** 31 - 1)
            print("ran to the end")
        except rw.RaywrightError as e:
            print("message:", e)
        G, P = rw.RWSystem(steps, F, 200)
        print("same", G.tobytes() == G0.tobytes() and P.tobytes() == P0.tobytes() and P.shape == (200,))
        print("unchanged", (F == keep).all())
        """)
    try:
        done = subprocess.run([sys.executable, "-c", child], capture_output=True, text=True, timeout=60,
                              env=dict(os.environ), stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pytest.fail("RWSystem started 2**31 - 1 repeats whose power it cannot hold")
    assert done.returncode == 0, done.stderr
    assert "message: RWSystem: Not enough memory." in done.stdout, done.stdout
    assert "same True" in done.stdout and "unchanged True" in done.stdout, done.stdout
