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
