"""Calls release what they own: inputs keep their reference counts, outputs die with their
last reference, and failing calls free the outputs they had already made."""
import sys
import tracemalloc
import weakref

import numpy as np
import pytest

import raywright as rw


def test_inputs_keep_their_reference_counts(random_field):
    profile = np.ones((16, 16), dtype=np.float32)  # converted: a copy is made and freed
    before = sys.getrefcount(random_field), sys.getrefcount(profile)
    for _ in range(100):
        rw.RWMultIntensity(profile, random_field)
        rw.RWNormal(random_field)
        with pytest.raises(rw.RaywrightError):
            rw.RWSubPhase(profile, random_field[:, :15])
    assert (sys.getrefcount(random_field), sys.getrefcount(profile)) == before


def test_outputs_are_freed_with_their_last_reference(random_field):
    out = rw.RWForvard(0.1, random_field)
    gone = weakref.ref(out)
    del out
    assert gone() is None
    fout, nc = rw.RWNormal(random_field)
    gone = weakref.ref(fout)
    del fout
    assert gone() is None


def test_failing_calls_free_what_they_made():
    big = rw.RWIntAttenuator(0, rw.RWBegin(0.01, 1e-6, 256))  # no power: RWNormal fails after its output
    tracemalloc.start()
    try:
        for _ in range(3):
            with pytest.raises(rw.RaywrightError, match="Zero beam power"):
                rw.RWNormal(big)
        start, _ = tracemalloc.get_traced_memory()
        for _ in range(50):  # 50 outputs of 1 MB each if they leaked
            with pytest.raises(rw.RaywrightError, match="Zero beam power"):
                rw.RWNormal(big)
            rw.RWForvard(0.1, big)
        end, _ = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert end - start < 2**20
