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


def test_scintillation_study_runs_on_each_engine_and_follows_rytov_in_weak_turbulence(tmp_path):
    outputs = [run("study_scintillation.py", engine, "128", "2", "3", cwd=tmp_path) for engine in ("serial", "processes")]
    assert outputs[0].split(":", 1)[1] == outputs[1].split(":", 1)[1], outputs
    ratios = [float(v) for v in re.findall(r"\(([\d.]+) of sigma_R\^2\)", outputs[0])]
    assert len(ratios) == 8
    assert all(0.7 < r < 1.3 for r in ratios[:6]), outputs[0]   # sigma_R^2 0.02 to 0.5


def task(name):
    """The functions of one of the task examples, loaded from its file."""
    import runpy

    return runpy.run_path(os.path.join(EXAMPLES, name + ".py"))


def test_psf_and_mtf_of_an_astigmatic_lens_hold_to_independent_truth():
    import numpy as np

    r = task("task_psf_mtf")["psf_mtf"](512)
    # The continuous round pupil's figures, by quadrature with no grid in either plane
    # (tests/octave/helpers/rw_lens_reference.m): Strehl ratio, 80% radius, MTF(50 /mm).
    assert abs(r["strehl"] / 0.030470 - 1) < 5e-3
    assert abs(r["ee80_radius"] / 6.2812e-6 - 1) < 5e-3
    assert np.all(np.abs(r["mtf50"] / 0.557208 - 1) < 5e-3)
    assert abs(r["centre_ratio"] - r["strehl"]) < 1e-12 * r["strehl"]   # the focus is RWStrehl's sum
    assert np.max(np.abs(r["mtf_x"] - r["mtf_y"])) < 1e-12              # astigmatism at 0 degrees
    assert np.all(r["mtf_x"] <= r["mtf_ideal"] + 1e-6)
    assert np.max(np.abs(r["mtf_ideal"] - r["mtf_closed_form"])) < 5e-3
    assert abs(r["ee80_radius_ideal"] / 1.97327e-6 - 1) < 1e-3         # the Airy law's 80%


def test_resonator_fundamental_is_the_gaussian_mode_of_its_mirrors():
    import numpy as np

    r = task("task_resonator_mode")["resonator_mode"](128)
    assert np.allclose(r["d4sigma"], 2 * r["w0"], rtol=0.01)
    assert np.allclose(r["m2"], 1, atol=1e-2)
    assert 0 < r["loss"][0] < r["loss"][1]
    assert abs(r["loss"][1] - r["loss"][2]) < 1e-3 * r["loss"][1]


def test_talbot_images_are_exact_and_the_advisor_is_told_the_grating_is_periodic(tmp_path):
    r = task("task_talbot")["talbot"](256)
    assert r["talbot_error"] < 1e-12 and r["half_error"] < 1e-12
    assert r["forvard_ok"] and not r["fresnel_ok"]
    out = run("task_talbot.py", "64", cwd=tmp_path)
    assert "RWForvard ok, RWFresnel not ok" in out
