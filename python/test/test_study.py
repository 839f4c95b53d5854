"""raywright.study on every engine: the serial bits, task order, the workers' thread
setting, a failing task's index and exception, progress, bad arguments, nothing left."""
import io
import multiprocessing
import os
import time

import numpy as np
import pytest

import raywright as rw
from raywright import studies
from raywright.study import QUIET_CLUSTER

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def cluster():
    """A LocalCluster of two worker processes with two threads each, for the whole module."""
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  **QUIET_CLUSTER) as local:
        with distributed.Client(local) as client:
            yield client


def engines(cluster):
    """Every way to run a study but the serial one, with the words that select it."""
    return {"processes": {"engine": "processes", "workers": 2},
            "dask client": {"engine": "dask", "client": cluster},
            "dask address": {"engine": "dask", "client": cluster.scheduler.address}}


# Task functions live at module level: the workers import them by name.
def square_after_a_while(k):
    time.sleep(0.01 * (k % 3))
    return k * k


def threads_setting(_):
    return os.environ.get("RAYWRIGHT_THREADS")


def begin(n):
    return rw.RWBegin(0.01, 1e-6, n)


def stamp_then_begin(args):
    folder, k = args
    open(os.path.join(folder, str(k)), "w").close()
    time.sleep(0.2)
    return rw.RWBegin(0.01, 1e-6, 9 if k == 1 else 16)


def test_every_engine_gives_the_serial_bits_in_task_order(cluster):
    serial = studies.broadband(grid=64, wavelengths=6)
    tasks = list(range(12, 0, -1))
    for name, how in engines(cluster).items():
        other = studies.broadband(grid=64, wavelengths=6, **how)
        for key in ("broad", "mono", "x", "lambda"):
            assert np.array_equal(other[key], serial[key]), (name, key)
        assert rw.study(square_after_a_while, tasks, **how) == [k * k for k in tasks], name
        assert rw.study(square_after_a_while, iter([]), **how) == []
    assert serial["broad"].shape == (200, 200) and serial["mono_lambda"] == 530e-9


def test_the_airy_ring_fills_in_with_white_light():
    r = studies.broadband(grid=256, wavelengths=11)
    setup, row = r["setup"], r["setup"]["points"] // 2
    mono = r["mono"][row] / r["mono"].max()
    broad = r["broad"][row] / r["broad"].max()
    zero = 1.22 * r["mono_lambda"] * setup["focal"] / (2 * setup["radius"])
    ring = (r["x"] > 0) & (r["x"] < 1.8 * zero)
    at = np.argmin(np.where(ring, mono, np.inf))
    assert abs(r["x"][at] - zero) < 2 * (r["x"][1] - r["x"][0])
    assert mono[at] < 1e-3 and broad[at] > 3e-3
    assert abs(r["broad"].sum() / r["mono"].sum() - 1) < 0.05


def test_each_worker_sets_its_threads(cluster, monkeypatch):
    tasks = list(range(4))
    cores = os.cpu_count()
    assert rw.study(threads_setting, tasks, engine="processes", workers=2) == [str(max(1, cores // 2))] * 4
    assert rw.study(threads_setting, tasks, engine="processes", workers=2, threads=3) == ["3"] * 4
    assert rw.study(threads_setting, tasks, engine="dask", client=cluster) == ["2"] * 4   # its own count
    assert rw.study(threads_setting, tasks, engine="dask", client=cluster, threads=1) == ["1"] * 4
    monkeypatch.setenv("RAYWRIGHT_THREADS", "2")
    assert rw.study(threads_setting, [0], threads=5) == ["5"]
    assert rw.study(threads_setting, [0]) == ["2"]
    assert os.environ["RAYWRIGHT_THREADS"] == "2"
    monkeypatch.delenv("RAYWRIGHT_THREADS")
    rw.study(threads_setting, [0], threads=5)
    assert "RAYWRIGHT_THREADS" not in os.environ


def children():
    """This process's child processes (the module's cluster has some of its own)."""
    return {child.pid for child in multiprocessing.active_children()}


def test_a_failing_task_ends_the_sweep_with_its_index_and_exception(cluster):
    before = children()
    for name, how in [("serial", {})] + list(engines(cluster).items()):
        with pytest.raises(rw.StudyError) as caught:
            rw.study(begin, [16, 32, 9, 16], **how)
        assert caught.value.index == 2, name
        assert isinstance(caught.value.error, rw.RaywrightError), name
        assert str(caught.value.error) == "RWBegin: Grid dimension must be an even number.", name
        assert str(caught.value) == ("task 3 of 4 (tasks[2]) failed: RaywrightError: "
                                     "RWBegin: Grid dimension must be an even number."), name
        assert caught.value.__cause__ is caught.value.error
    assert children() == before
    # The cluster is left clean: no task of the failed sweep is still held.
    assert not any(cluster.processing().values())
    assert rw.study(begin, [16], engine="dask", client=cluster)[0].shape == (16, 17)


def test_the_sweep_ends_when_the_failure_arrives(tmp_path, cluster):
    # Twenty tasks leave a file as they start and take 0.2 s; the second fails at once.
    for name, how in engines(cluster).items():
        folder = tmp_path / name.replace(" ", "-")
        folder.mkdir()
        tasks = [(str(folder), k) for k in range(20)]
        before = children()
        with pytest.raises(rw.StudyError) as caught:
            rw.study(stamp_then_begin, tasks, **how)
        assert caught.value.index == 1, name
        # Nothing of the sweep is queued any more, though its futures are still referred to.
        assert not any(cluster.processing().values()), name
        assert len(os.listdir(folder)) < 20, name
        assert children() == before, name


def test_a_cluster_of_its_own_is_started_and_stopped():
    before = children()
    assert rw.study(square_after_a_while, [3, 1, 2], engine="dask", workers=2) == [9, 1, 4]
    assert children() == before


def test_progress_by_callback_bar_or_nothing(monkeypatch, capsys):
    seen = []
    assert rw.study(square_after_a_while, [1, 2, 3], progress=lambda *a: seen.append(a)) == [1, 4, 9]
    assert [(done, total) for done, total, _ in seen] == [(1, 3), (2, 3), (3, 3)]
    assert all(left >= 0 for _, _, left in seen) and seen[-1][2] == 0
    rw.study(square_after_a_while, [1, 2, 3], progress=True)       # not a terminal: quiet
    assert capsys.readouterr().err == ""

    class Terminal(io.StringIO):
        def isatty(self):
            return True

    for wanted, shown in [(True, True), (False, False)]:
        terminal = Terminal()
        monkeypatch.setattr("sys.stderr", terminal)
        rw.study(square_after_a_while, [1, 2, 3], progress=wanted)
        monkeypatch.undo()
        assert ("3/3" in terminal.getvalue()) == shown, terminal.getvalue()


@pytest.mark.parametrize("args, kwargs, error, text", [
    ((begin, [16]), {"engine": "threads"}, ValueError, "engine must be one of serial, processes, dask"),
    ((begin, [16]), {"engine": "processes", "workers": 0}, ValueError, "workers must be a whole number"),
    ((begin, [16]), {"engine": "processes", "workers": 1.5}, ValueError, "workers must be a whole number"),
    ((begin, [16]), {"engine": "processes", "workers": True}, ValueError, "workers must be a whole number"),
    ((begin, [16]), {"threads": 0}, ValueError, "threads must be a whole number"),
    ((begin, [16]), {"client": "tcp://127.0.0.1:1"}, ValueError, "a client serves the engine \"dask\" only"),
    ((begin, [16]), {"progress": "yes"}, ValueError, "progress must be True, False or a callable"),
    (("begin", [16]), {}, TypeError, "fn must be callable"),
    ((begin, [16]), {"engine": "dask", "client": 5}, ValueError,
     r"client must be a distributed.Client or a scheduler's address \("),
    ((begin, [16]), {"engine": "processes", "workers": np.bool_(True)}, ValueError, "workers must be a whole number"),
])
def test_bad_arguments_fail_before_any_task(args, kwargs, error, text):
    with pytest.raises(error, match="^study: " + text):
        rw.study(*args, **kwargs)


def test_whole_numbers_of_numpy_are_whole_numbers():
    assert rw.study(abs, [-1, 2], engine="processes", workers=np.int64(2), threads=np.int32(1)) == [1, 2]
