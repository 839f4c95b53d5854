"""The examples run headless and do what they say."""
import os
import re
import subprocess
import sys

EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "examples")


def run(script, *args, cwd):
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, script), *args], cwd=cwd, check=True,
                          capture_output=True, text=True, timeout=300).stdout


def test_tour_writes_its_picture(tmp_path):
    out = run("tour.py", str(tmp_path / "airy.png"), cwd=tmp_path)
    assert out.strip() == str(tmp_path / "airy.png")
    with open(tmp_path / "airy.png", "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"


def test_thread_sweep_matches_the_closed_form(tmp_path):
    out = run("sweep_threads.py", cwd=tmp_path)
    pairs = re.findall(r"I\(0\) = ([\d.]+)  closed form ([\d.]+)", out)
    assert len(pairs) == 8
    assert all(abs(float(a) - float(b)) < 0.1 for a, b in pairs)


def test_broadband_study_runs_on_each_engine(tmp_path):
    # The same numbers, to the printed digits, whichever engine ran the study.
    lines = [run("study_broadband.py", engine, "128", "2", cwd=tmp_path).strip() for engine in ("serial", "processes", "dask")]
    numbers = [line.split(":", 1)[1] for line in lines]
    assert numbers[0] == numbers[1] == numbers[2], lines
    ring, white = re.search(r"([\d.e+-]+) of the peak at \d+ nm, ([\d.e+-]+) in white light", lines[0]).groups()
    assert float(ring) < float(white)
