"""Octave and Python run one script (cross_host/script.txt) of all forty commands on the
same inputs; every output must agree bit for bit.

Python writes the inputs, Octave reads them, runs the script with the MEX plug-ins and
writes its outputs; Python runs the same lines with the module. The plug-ins come from
RW_MEX_DIR (set by ctest to the build's mex folder); without Octave or plug-ins the test
is skipped.
"""
import os
import re
import shutil
import subprocess

import numpy as np
import pytest

import raywright as rw

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cross_host")
SCRIPT = os.path.join(HERE, "script.txt")
MEX_DIR = os.environ.get("RW_MEX_DIR")
OCTAVE = shutil.which("octave")
LINE = re.compile(r"^(\[[^\]]*\]|\w+)\s*=\s*(\w+)\((.*)\)$")


def script_lines():
    with open(SCRIPT) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                yield line


def run_in_python(inputs):
    values, literals, outputs = dict(inputs), [], []
    for line in script_lines():
        names, command, args = LINE.match(line).groups()
        names = [n.strip() for n in names.strip("[]").split(",")]
        call_args = []
        for text in (t.strip() for t in args.split(",")):
            if text.isidentifier():
                call_args.append(values[text])
            else:
                call_args.append(float(text))
                literals.append(float(text))
        result = getattr(rw, command)(*call_args)
        results = result if len(names) > 1 else (result,)
        for name, value in zip(names, results):
            values[name] = value
            outputs.append(name)
    return values, np.array(literals), outputs


def make_inputs():
    rng = np.random.default_rng(16)
    n = 64
    F = np.zeros((n, n + 1), dtype=complex, order="F")
    F[:, :n] = rng.normal(size=(n, n)) + 1j * rng.normal(size=(n, n))
    F[:5, n] = [0.005, 6.328e-7, n, 0, 0]
    y, x = np.mgrid[0:n, 0:n] - n // 2
    return {
        "Fin": F,
        "P": rng.uniform(-np.pi, np.pi, size=(n, n)),
        "I": rng.uniform(0, 1, size=(n, n)),
        "W": np.angle(np.exp(1j * 0.01 * (x**2 + 2 * y**2))),
        "nidx": (1 + 0.01 * rng.uniform(size=(n, n))) - 1j * 0.001 * rng.uniform(size=(n, n)),
        "Ns": np.array([[1.52 + 0.01j]]),
        "Nl": np.array([[1.38], [2.1 - 0.1j]]),
        "dl": np.array([[1.1e-7], [5.3e-8]]),
    }


def write_inputs(folder, inputs):
    with open(os.path.join(folder, "index.txt"), "w") as index:
        for name, value in inputs.items():
            value = np.asarray(value)
            is_complex = np.iscomplexobj(value)
            index.write("%s %d %d %d\n" % (name, value.shape[0], value.shape[1], is_complex))
            flat = value.ravel(order="F")
            data = np.column_stack([flat.real, flat.imag]).ravel() if is_complex else flat.real
            data.astype("<f8").tofile(os.path.join(folder, name + ".bin"))


def read_outputs(folder):
    outputs = {}
    with open(os.path.join(folder, "index.txt")) as index:
        for line in index:
            name, rows, cols, is_complex = line.split()
            pairs = np.fromfile(os.path.join(folder, name + ".bin"), dtype="<f8").reshape(-1, 2)
            outputs[name] = (int(rows), int(cols), is_complex == "1", pairs)
    return outputs


@pytest.mark.skipif(not (MEX_DIR and OCTAVE), reason="needs Octave and the plug-ins (RW_MEX_DIR)")
def test_every_output_is_bit_identical_to_octave(tmp_path):
    inputs = make_inputs()
    in_dir, out_dir = tmp_path / "in", tmp_path / "out"
    in_dir.mkdir()
    out_dir.mkdir()
    write_inputs(str(in_dir), inputs)
    subprocess.run([OCTAVE, "--no-gui", "--norc", "--quiet", "--no-history", "--no-window-system",
                    os.path.join(HERE, "run_script.m"), SCRIPT, str(in_dir), str(out_dir), MEX_DIR],
                   check=True, timeout=600, stdin=subprocess.DEVNULL)
    octave = read_outputs(str(out_dir))
    python, literals, names = run_in_python(inputs)

    # The two hosts read the same numbers from the script.
    octave_literals = np.fromfile(str(out_dir / "literals.bin"), dtype="<f8")
    assert octave_literals.tobytes() == literals.tobytes()
    assert list(octave) == names and len(set(line.split("(")[0].split("=")[1] for line in script_lines())) >= 40

    mismatched = []
    for name in names:
        rows, cols, octave_complex, pairs = octave[name]
        value = np.asarray(python[name])
        if value.ndim == 1 and 1 in (rows, cols):   # Python's axes and vectors are 1-d
            value = value.reshape((rows, cols), order="F")
        value = np.atleast_2d(value)
        assert value.shape == (rows, cols), name
        flat = value.ravel(order="F")
        re_same = flat.real.astype(float).tobytes() == pairs[:, 0].tobytes()
        if octave_complex:
            im_same = np.imag(flat).astype(float).tobytes() == pairs[:, 1].tobytes()
        else:  # Octave keeps an all-zero imaginary part as a real matrix
            im_same = bool(np.all(np.imag(flat) == 0))
        if not (re_same and im_same):
            mismatched.append(name)
    assert not mismatched, "outputs differing from Octave's: %s" % mismatched
