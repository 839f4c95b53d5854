"""Memory limits never end the interpreter: every command with work memory, on a field of
N = 2048, in a child interpreter whose address space is capped at its present size plus a
few outputs, gives its uncapped result or raises MemoryError or RaywrightError with the
memory message, leaves its inputs alone and gives the result once the cap is lifted; the
child lives to the end. At the default thread count and at one thread."""
import os
import subprocess
import sys
import textwrap

import pytest

LEVELS = [0, 1, 2.3, 6, 12]
# Commands whose work memory (RWForward onto 64 samples: its tables of n x N; RWPhaseUnwrap's
# real planes) may fit in the address space the process holds free at the lowest cap.
SMALL_WORK = {"RWForward", "RWPhaseUnwrap"}

CHILD = textwrap.dedent("""
    import resource, sys
    import numpy as np
    import raywright as rw

    N = 2048
    F = rw.RWLens(0.5, 0, 0, rw.RWCircAperture(0.003, 0, 0, rw.RWBegin(0.01, 1e-6, N)))
    index = np.full((N, N), 1.0001 - 1e-6j, order="F")
    phase = np.asfortranarray(F[:, :N].real)
    spherical = rw.RWLensForvard(1, 0.5, F)
    cases = [
        ("RWFresnel", lambda: rw.RWFresnel(0.5, F)),
        ("RWLensFresnel", lambda: rw.RWLensFresnel(1, 0.5, F)),
        ("RWForvard", lambda: rw.RWForvard(0.5, F)),
        ("RWLensForvard", lambda: rw.RWLensForvard(1, 0.5, F)),
        ("RWFieldFFT", lambda: rw.RWFieldFFT(1, F)),
        ("RWSteps", lambda: rw.RWSteps(0.01, 1, index, F)),
        ("RWInterpol", lambda: rw.RWInterpol(0.012, N, 1e-4, 0, 10, 1.1, F)),
        ("RWForward", lambda: rw.RWForward(0.5, 0.012, 64, F)),
        ("RWSampling", lambda: rw.RWSampling(0.5, F)),
        ("RWReflectMultilayer", lambda: rw.RWReflectMultilayer(1, 1, 1.52, [[1.38], [2.1]], [[1e-7], [5e-8]], 0.3, F)),
        ("RWTransmitMultilayer", lambda: rw.RWTransmitMultilayer(1, 1, 1.52, [[1.38], [2.1]], [[1e-7], [5e-8]], 0.3, F)),
        ("RWZernike", lambda: rw.RWZernike(4, -2, 0.004, 1.5, F)),
        ("RWPhaseUnwrap", lambda: rw.RWPhaseUnwrap(1, phase)),
        ("RWConvert", lambda: rw.RWConvert(spherical)),
        ("RWNormal", lambda: rw.RWNormal(F)),
    ]
    inputs = [F, index, phase, spherical]
    owned = [a.copy(order="F") for a in inputs]
    output_bytes = 16 * N * (N + 1)
    accepted = ("Not enough memory.", "Not enough memory for arrays of this size.")

    def size():
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("VmSize:"):
                    return int(line.split()[1]) * 1024

    def same(a, b):
        a = a if isinstance(a, tuple) else (a,)
        b = b if isinstance(b, tuple) else (b,)
        def bits(x):
            return np.asarray(x).tobytes() if not isinstance(x, dict) else repr(sorted(x.items()))
        return len(a) == len(b) and all(bits(x) == bits(y) for x, y in zip(a, b))

    for name, call in cases:
        reference = call()
        for level in sys.argv[1:]:
            got, outcome = None, None
            resource.setrlimit(resource.RLIMIT_AS, (int(size() + float(level) * output_bytes), resource.RLIM_INFINITY))
            try:
                got = call()
            except MemoryError:
                outcome = "message"
            except rw.RaywrightError as e:
                text = str(e)
                outcome = "message" if text in tuple(name + ": " + m for m in accepted) else "WRONG:" + text.replace(" ", "_")
            resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            if outcome is None:
                outcome, retry = ("result" if same(got, reference) else "WRONG-RESULT"), "-"
            else:
                retry = "same" if same(call(), reference) else "DIFFERENT"
            got = None
            unchanged = all(np.array_equal(a, b) for a, b in zip(inputs, owned))
            print("CAP", name, level, outcome, retry, "unchanged" if unchanged else "CHANGED", flush=True)
    print("DONE", flush=True)
""")


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="address-space caps as Linux has them")
@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="under AddressSanitizer, whose allocator keeps freed memory in quarantine")
@pytest.mark.timeout(300)
def test_commands_under_address_space_caps_end_well_and_the_interpreter_goes_on(tmp_path):
    script = tmp_path / "child.py"
    script.write_text(CHILD)
    settings = {"default": None, "1": "1"}
    children = {}
    for label, threads in settings.items():
        env = dict(os.environ)
        env.pop("RAYWRIGHT_THREADS", None)
        if threads:
            env["RAYWRIGHT_THREADS"] = threads
        children[label] = subprocess.Popen([sys.executable, str(script)] + [str(v) for v in LEVELS], env=env,
                                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    table = []
    for label, child in children.items():
        output, _ = child.communicate(timeout=280)
        assert child.returncode == 0, f"child at {label} threads ended with {child.returncode}:\n{output}"
        assert "DONE" in output, output
        runs = [line.split()[1:] for line in output.splitlines() if line.startswith("CAP ")]
        assert len(runs) == 15 * len(LEVELS), output
        for name, level, outcome, retry, unchanged in runs:
            where = f"{name} at {label} threads, cap level {level}"
            assert outcome in ("result", "message"), f"{where}: {outcome}"
            assert retry == ("same" if outcome == "message" else "-"), f"{where}: retry {retry}"
            assert unchanged == "unchanged", where
            if float(level) == max(LEVELS):
                assert outcome == "result", f"{where}: all fits"
            if float(level) == 0 and name not in SMALL_WORK:
                assert outcome == "message", f"{where}: nothing fits"
            table.append((name, label, level, outcome))
    print("\ncommand                threads  " + "".join(f"{v:<9}" for v in LEVELS))
    for name in dict.fromkeys(t[0] for t in table):
        for label in settings:
            print(f"{name:<22} {label:<8} " + "".join(f"{t[3]:<9}" for t in table if t[0] == name and t[1] == label))
