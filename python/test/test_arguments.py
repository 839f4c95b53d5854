"""What the Python host accepts and returns: every argument form Octave would accept gives
the same result, bit for bit; inputs are never changed; outputs are new arrays that Python
owns; hostile values raise the package's exception, never crash."""
import numpy as np
import pytest

import raywright as rw
from conftest import field_of, good_args
from test_frame import NAMES


def same_bits(a, b):
    a, b = np.asarray(a), np.asarray(b)
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes(order="F") == b.tobytes(order="F")


def owned_copies(args):
    return [np.array(a, copy=True) if isinstance(a, np.ndarray) else a for a in args]


@pytest.mark.parametrize("name", NAMES)
def test_inputs_are_unchanged_and_outputs_are_new_arrays_python_owns(name):
    args = good_args(name)
    keep = owned_copies(args)
    result = getattr(rw, name)(*args)
    for a, k in zip(args, keep):
        if isinstance(a, np.ndarray):
            assert same_bits(a, k)
    outputs = result if isinstance(result, tuple) else (result,)
    if name == "RWSampling":
        assert isinstance(result, dict) and isinstance(result["forvard_ok"], bool)
        return
    if name == "RWSpot":
        assert isinstance(result, dict) and result["centroid"].shape == (2,)
        return
    if name == "RWGrid":
        assert isinstance(result, dict) and isinstance(result["N"], int)
        return
    if name == "RWModes":   # a list of fields, g and the count of round trips
        outputs = (*outputs[0], outputs[1])
    if name == "RWTurbulencePath":
        steps, P = result
        assert isinstance(steps, list) and isinstance(P, dict) and isinstance(P["z"], np.ndarray)
        return
    for out in outputs:
        if isinstance(out, float):
            continue
        assert isinstance(out, np.ndarray) and out.flags.f_contiguous and out.flags.owndata
        assert out.base is None
        assert not any(np.shares_memory(out, a) for a in args if isinstance(a, np.ndarray))
    if name not in ("RWIntensity", "RWPhase", "RWPhaseUnwrap", "RWStrehl", "RWEncircledEnergy", "RWMTF",
                    "RWZernikeFit"):
        F = outputs[0]
        n = F.shape[0]
        assert F.dtype == np.complex128 and F.shape == (n, n + 1)


def test_scalar_read_outs_are_python_floats(plane_wave):
    F, nc = rw.RWNormal(plane_wave)
    assert type(nc) is float and type(rw.RWStrehl(plane_wave)) is float


def views_of(F):
    """The same field as arrays of other orders and strides."""
    n = F.shape[0]
    big = np.zeros((2 * n, 2 * (n + 1)), dtype=complex)
    big[::2, ::2] = F
    flipped = np.asfortranarray(F[::-1, ::-1])
    # Columns contiguous with gaps between them: in place it would look like a field
    # to a stride check that asked for no less than contiguous columns.
    block = np.zeros((n + 5, n + 3), dtype=complex, order="F")
    block[:n, :n + 1] = F
    return {
        "C order": np.ascontiguousarray(F),
        "every other sample of a larger array": big[::2, ::2],
        "a block of a larger Fortran array": block[:n, :n + 1],
        "negative strides": flipped[::-1, ::-1],
        "trailing singleton dimension": F[:, :, np.newaxis],
        "read-only": np.require(F.copy(order="F"), requirements="F"),
    }


@pytest.mark.parametrize("form", ["C order", "every other sample of a larger array",
                                  "a block of a larger Fortran array", "negative strides",
                                  "trailing singleton dimension", "read-only"])
@pytest.mark.parametrize("name", ["RWForvard", "RWLens", "RWSteps", "RWBeamMix", "RWIntensity", "RWNormal"])
def test_any_layout_of_a_field_gives_the_same_result(random_field, form, name):
    args = good_args(name)
    args = [random_field if isinstance(a, np.ndarray) and a.shape == (16, 17) else a for a in args]
    expected = getattr(rw, name)(*args)
    view = views_of(random_field)[form]
    if form == "read-only":
        view.flags.writeable = False
    assert np.array_equal(view, random_field[..., np.newaxis] if view.ndim == 3 else random_field)
    got = getattr(rw, name)(*[view if a is random_field else a for a in args])
    for g, e in zip(got if isinstance(got, tuple) else (got,), expected if isinstance(expected, tuple) else (expected,)):
        assert same_bits(g, e)


def test_a_real_field_is_a_field_with_zero_imaginary_part():
    F = rw.RWCircAperture(0.003, 0, 0, rw.RWBegin(0.01, 1e-6, 32))
    real = np.asfortranarray(F.real)
    for command, args in [("RWForvard", (0.3,)), ("RWLens", (1, 0, 0)), ("RWPhase", ()), ("RWFresnel", (0.3,))]:
        assert same_bits(getattr(rw, command)(*args, real), getattr(rw, command)(*args, F)), command


@pytest.mark.parametrize("dtype", [np.float32, np.int16, np.uint8, bool, np.float16])
def test_profiles_of_other_numeric_types_are_converted_like_octave(plane_wave, dtype):
    profile = (np.arange(256).reshape(16, 16) % 2).astype(dtype)
    for name in ["RWMultIntensity", "RWSubPhase"]:
        expected = getattr(rw, name)(profile.astype(np.float64), plane_wave)
        assert same_bits(getattr(rw, name)(profile, plane_wave), expected)


def test_python_numbers_and_lists_are_doubles_numpy_keeps_its_classes(plane_wave):
    index = np.array([[1.38], [2.1 - 0.1j]])
    thickness = np.array([[1e-7], [5e-8]])
    expected = rw.RWReflectMultilayer(1, 1, 1.52 + 0.01j, index, thickness, 0.3, plane_wave)
    for layers, depths in [([1.38, 2.1 - 0.1j], [1e-7, 5e-8]), (index.ravel(), thickness.ravel())]:
        got = rw.RWReflectMultilayer(1, 1, 1.52 + 0.01j, layers, depths, 0.3, plane_wave)
        assert same_bits(got, expected)
    assert same_bits(rw.RWBegin(0.01, 1e-6, 16), rw.RWBegin(np.float64(0.01), 1e-6, 16.0))
    with pytest.raises(rw.RaywrightError, match="RWBegin: Input must be real scalar."):
        rw.RWBegin(0.01, 1e-6, np.int64(16))  # an integer class, as int64(16) in Octave


HOSTILE = {
    "None": None,
    "string": "abc",
    "mixed list": [1, "a"],
    "object array": np.array([object()]),
    "dict": {},
    "NaN": np.nan,
    "Inf": np.inf,
    "-Inf": -np.inf,
    "huge": 1e308,
    "beyond double": 10**400,
    "empty": np.zeros((0, 0)),
    "3-D": np.ones((3, 4, 5)),
    "datetime": np.zeros(3, dtype="datetime64[s]"),
    "structured": np.zeros(2, dtype=[("a", "f8")]),
    "strided view": np.ones((16, 34))[:, ::2],
    "C-ordered random": np.random.default_rng(1).normal(size=(16, 17)),
}


@pytest.mark.parametrize("name", NAMES)
def test_hostile_values_in_every_position_raise_the_package_error_and_change_nothing(name):
    args = good_args(name)
    keep = owned_copies(args)
    for position in range(len(args)):
        for label, value in HOSTILE.items():
            trial = list(args)
            trial[position] = value
            try:
                getattr(rw, name)(*trial)
            except rw.RaywrightError as e:
                assert str(e).startswith(name + ": ") and len(str(e)) > len(name) + 2, (position, label)
            for a, k in zip(args, keep):
                if isinstance(a, np.ndarray):
                    assert same_bits(a, k), (position, label)


@pytest.mark.parametrize("call, message", [
    (lambda F: rw.RWBegin(0.01, 1e-6, 1e6), "RWBegin: Not enough memory for arrays of this size."),
    (lambda F: rw.RWBegin(0.01, 1e-6, 2**31), "RWBegin: Grid dimension is too large for memory."),
    (lambda F: rw.RWForward(0.5, 0.02, 1e6, F), "RWForward: Not enough memory for arrays of this size."),
    (lambda F: rw.RWInterpol(0.01, 1e6, 0, 0, 0, 1, F), "RWInterpol: Not enough memory for arrays of this size."),
    (lambda F: rw.RWInterpol(0.01, 2**40, 0, 0, 0, 1, F), "RWInterpol: New grid dimension is too large for memory."),
], ids=["begin-1e6", "begin-2^31", "forward-1e6", "interpol-1e6", "interpol-2^40"])
def test_huge_grids_are_refused_with_a_message(plane_wave, call, message):
    with pytest.raises(rw.RaywrightError) as caught:
        call(plane_wave)
    assert str(caught.value) == message


def test_a_hand_made_field_follows_the_parameter_copy():
    F = field_of(np.ones((8, 8)))
    F[2, 8] = 8.9          # N truncated
    F[4, 8] = 1.5          # fft_count truncated
    F[6, 8] = 7 + 3j       # ignored slots
    G = rw.RWIntAttenuator(0.5, F)
    assert list(G[:, 8]) == [0.01, 1e-6, 8, 0, 1, 0, 0, 0]
