"""Outputs whose samples a command writes whole come from arrays that are not zero-filled:
a sample it left unwritten would hold whatever the memory held. A child interpreter whose
allocator fills new memory with a byte pattern (glibc's perturb tunable) runs every
command's valid call, on fields as given and complex, and must give this process's bits.
"""
import os
import pickle
import subprocess
import sys

import numpy as np

import raywright as rw
from conftest import good_args

HERE = os.path.dirname(os.path.abspath(__file__))


def as_complex_field(a):
    """A field argument with complex samples of varying phase; anything else as it is."""
    if not (isinstance(a, np.ndarray) and a.ndim == 2 and a.shape[0] >= 8 and a.shape[1] == a.shape[0] + 1):
        return a
    n = a.shape[0]
    b = a.astype(complex, order="F")
    rows, cols = np.mgrid[1:n + 1, 1:n + 1]
    b[:, :n] *= np.exp(0.3j * (rows + 2 * cols))
    return b


def outputs_of(name, args):
    try:
        out = getattr(rw, name)(*args)
    except (rw.RaywrightError, ValueError, TypeError) as e:
        return ("error", str(e))
    return out if isinstance(out, tuple) else (out,)


def results():
    """{label: outputs} for every command with a valid call, and a focal-plane chain at
    N = 1024."""
    table = {}
    for name in rw.commands:
        try:
            args = good_args(name)
        except KeyError:
            continue
        table[name + " as given"] = outputs_of(name, args)
        table[name + " complex"] = outputs_of(name, [as_complex_field(a) for a in args])
    F = rw.RWBegin(0.01, 1e-6, 1024)
    A = rw.RWCircAperture(0.003, 0.001, -0.0005, F)
    L = rw.RWLens(0.5, 0.001, -0.0005, A)
    for name, value in (("RWBegin", F), ("RWCircAperture", A), ("RWLens", L), ("RWForvard", rw.RWForvard(0.1, L))):
        table[name + " at 1024"] = (value,)
    return table


def same_bits(a, b):
    if isinstance(a, np.ndarray) or isinstance(b, np.ndarray):
        a, b = np.asarray(a), np.asarray(b)
        return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()
    if isinstance(a, dict) and isinstance(b, dict):
        return sorted(a) == sorted(b) and all(same_bits(a[k], b[k]) for k in a)
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same_bits(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and (a == b or (a != a and b != b))


def test_new_memory_filled_with_a_pattern_changes_no_result(tmp_path):
    saved = tmp_path / "results.pickle"
    child = ("import pickle, sys; sys.path.insert(0, {!r}); import test_written_whole as t; "
             "pickle.dump(t.results(), open({!r}, 'wb'))").format(HERE, str(saved))
    env = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.perturb=165")
    run = subprocess.run([sys.executable, "-c", child], env=env, capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, run.stderr
    with open(saved, "rb") as f:
        theirs = pickle.load(f)
    ours = results()
    assert sorted(theirs) == sorted(ours)
    differ = [label for label in ours if not same_bits(theirs[label], ours[label])]
    assert not differ, "not the same bits with new memory filled with a pattern: " + ", ".join(differ)
