"""A real Dask cluster on this machine: a dask-scheduler and three dask-worker processes on
the loopback, each its own program, on ports they pick themselves (nothing collides with
other tests). The broadband study through them equals the serial run bit for bit; then one
worker is killed in the middle of a sweep, the scheduler runs its tasks on the other two,
and the result is still the same bits. Every process is stopped by its pid, nothing is
left, and every wait is bounded.
    PYTHONPATH=build/python /usr/bin/python3 -m pytest tests/cluster/test_dask_cluster.py
"""
import os
import signal
import threading

import numpy as np
import pytest

import raywright as rw
from raywright import studies

distributed = pytest.importorskip("distributed")
from dask_loopback import BOUND, SCHEDULER, WORKER, LoopbackCluster, wait_until  # noqa: E402

pytestmark = pytest.mark.skipif(not (SCHEDULER and WORKER),
                                reason="no dask-scheduler / dask-worker (Debian python3-distributed)")
WORKERS = 3


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    started = LoopbackCluster(str(tmp_path_factory.mktemp("dask-cluster")), WORKERS)
    try:
        yield started
    finally:
        started.stop()


def where_and_threads(_):
    """Which worker ran a task, and the thread setting it ran with."""
    return distributed.get_worker().name, os.environ.get("RAYWRIGHT_THREADS")


def bounded(call):
    """Runs call() on a thread and waits at most BOUND seconds for its value."""
    outcome = {}
    thread = threading.Thread(target=lambda: outcome.update(value=call()), daemon=True)
    thread.start()
    thread.join(BOUND)
    assert not thread.is_alive(), "the sweep did not end in %d s" % BOUND
    return outcome["value"]


SWEEP = {"grid": 256, "wavelengths": 48}
# Tasks long enough (tens of ms each) that a sweep outlasts the client's first results.
SLOW_SWEEP = {"grid": 512, "wavelengths": 48}


def test_the_cluster_runs_the_study_bit_for_bit(cluster):
    serial = studies.broadband(**SWEEP)
    by_client = bounded(lambda: studies.broadband(**SWEEP, engine="dask", client=cluster.client))
    by_address = bounded(lambda: studies.broadband(**SWEEP, engine="dask", client=cluster.address))
    for other in (by_client, by_address):
        for key in ("broad", "mono", "lambda", "x"):
            assert np.array_equal(other[key], serial[key]), key
    seen = bounded(lambda: rw.study(where_and_threads, range(24), engine="dask", client=cluster.client))
    assert {name for name, _ in seen} == {"worker-%d" % k for k in range(WORKERS)}
    assert {threads for _, threads in seen} == {"1"}      # each worker's own thread count


def test_a_worker_killed_mid_sweep_loses_nothing(cluster):
    serial = studies.broadband(**SLOW_SWEEP)
    pids = cluster.worker_pids()
    ours = {process.pid: process for process in cluster.processes}
    assert set(pids.values()) <= set(ours)
    killed = {}

    def kill_a_busy_worker(done, total, left):
        # From the first result on, the first worker seen holding tasks of the sweep dies
        # at once (a loaded machine may deliver results late: look again at each one).
        if killed:
            return
        processing = cluster.client.processing()
        busy = [address for address, keys in processing.items() if keys]
        if busy:
            killed["address"], killed["tasks"] = busy[0], len(processing[busy[0]])
            os.kill(pids[busy[0]], signal.SIGKILL)

    survived = bounded(lambda: studies.broadband(**SLOW_SWEEP, engine="dask", client=cluster.client,
                                                 progress=kill_a_busy_worker))
    assert killed and killed["tasks"] > 0, "no worker was seen holding a task of the sweep"
    assert ours[pids[killed["address"]]].wait(timeout=BOUND) == -signal.SIGKILL
    for key in ("broad", "mono"):
        assert np.array_equal(survived[key], serial[key]), key
    wait_until(lambda: len(cluster.client.scheduler_info()["workers"]) == WORKERS - 1, "the scheduler to drop it")
    assert killed["address"] not in cluster.worker_pids()
