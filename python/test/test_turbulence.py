"""RWTurbulence in Python: the screen chosen by the seed alone, the input never changed,
a step of RWSystem, and the refusals with the command's name."""
import numpy as np
import pytest

import raywright as rw


def test_the_seed_chooses_the_screen_and_the_amplitude_is_kept():
    F = rw.RWGaussAperture(0.004, 0, 0, 1, rw.RWBegin(0.01, 1e-6, 64))
    keep = F.copy()
    G = rw.RWTurbulence(5e-4, 0.02, 1e-4, 3, F)
    assert np.array_equal(F, keep)
    assert np.array_equal(G, rw.RWTurbulence(5e-4, 0.02, 1e-4, 3, F))
    assert not np.array_equal(G, rw.RWTurbulence(5e-4, 0.02, 1e-4, 4, F))
    np.testing.assert_allclose(np.abs(G[:, :64]), np.abs(F[:, :64]), rtol=0, atol=1e-15)
    assert np.array_equal(G[:, 64], F[:, 64])
    # A seed given as a float of a whole number is the same seed.
    assert np.array_equal(G, rw.RWTurbulence(5e-4, 0.02, 1e-4, 3.0, F))


def test_a_path_through_rwsystem_gives_the_bits_of_the_commands():
    F = rw.RWGaussAperture(0.003, 0, 0, 1, rw.RWBegin(0.02, 1e-6, 128))
    steps = [("RWTurbulence", 2e-3, 1, 0, 11), ("RWForvard", 50), (rw.RWTurbulence, 2e-3, 1, 0, 12), ("RWForvard", 50)]
    G = rw.RWForvard(50, rw.RWTurbulence(2e-3, 1, 0, 12, rw.RWForvard(50, rw.RWTurbulence(2e-3, 1, 0, 11, F))))
    assert np.array_equal(rw.RWSystem(steps, F), G)


@pytest.mark.parametrize("args, message", [
    ((0, np.inf, 0, 1), "r0 must be a positive, finite Fried parameter."),
    ((1e-3, 0, 0, 1), "L0 must be positive (Inf for no outer scale)."),
    ((1e-3, np.inf, -1e-4, 1), "l0 must be zero or positive and finite (0 for no inner scale)."),
    ((1e-3, 1, 1, 1), "l0 must be smaller than L0."),
    ((1e-3, np.inf, 0, 0.5), "seed must be a whole number from 0 to 2^53."),
    ((1e-3, np.inf, 0, -1), "seed must be a whole number from 0 to 2^53."),
])
def test_refusals(args, message):
    F = rw.RWBegin(0.01, 1e-6, 16)
    keep = F.copy()
    with pytest.raises(rw.RaywrightError) as caught:
        rw.RWTurbulence(*args, F)
    assert str(caught.value) == "RWTurbulence: " + message
    assert np.array_equal(F, keep)


def test_a_path_is_a_list_of_step_tuples_for_rwsystem():
    F = rw.RWBegin(0.4, 1e-6, 64)
    steps, P = rw.RWTurbulencePath(900, 1e-14, 3, 5, 20, 0.001, F, "periodic")
    assert isinstance(steps, list) and all(isinstance(s, tuple) for s in steps)
    assert [s[0] for s in steps] == ["RWForvard", "RWTurbulence"] * 3 + ["RWForvard"]
    assert steps[1][1:] == (P["r0_screens"][0], 20.0, 0.001, 5.0)
    np.testing.assert_array_equal(P["seeds"], [5, 6, 7])
    r0 = (0.423 * (2 * np.pi / 1e-6) ** 2 * 1e-14 * 900) ** (-3 / 5)
    assert P["r0"] == pytest.approx(r0, rel=1e-12)
    # Users insert their own steps: a lens before the receiver.
    G = rw.RWSystem(steps + [("RWLens", 10.0, 0, 0)], F)
    assert np.array_equal(G, rw.RWLens(10.0, 0, 0, rw.RWSystem(steps, F)))
