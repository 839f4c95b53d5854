"""A real Dask cluster on this machine: a dask-scheduler and three dask-worker processes on
the loopback, each its own program, on ports they pick themselves (nothing collides with
other tests). The broadband study through them equals the serial run bit for bit; then one
worker is killed in the middle of a sweep, the scheduler runs its tasks on the other two,
and the result is still the same bits. Every process is stopped by its pid, nothing is
left, and every wait is bounded.
    PYTHONPATH=build/python /usr/bin/python3 -m pytest tests/cluster/test_dask_cluster.py
"""
import json
import os
import shutil
import signal
import subprocess
import threading
import time

import numpy as np
import pytest

import raywright as rw
from raywright import studies

distributed = pytest.importorskip("distributed")
HERE = os.path.dirname(os.path.abspath(__file__))
SCHEDULER, WORKER = shutil.which("dask-scheduler"), shutil.which("dask-worker")
pytestmark = pytest.mark.skipif(not (SCHEDULER and WORKER),
                                reason="no dask-scheduler / dask-worker (Debian python3-distributed)")
WORKERS = 3
BOUND = 120     # seconds any step may take before the test gives up


def wait_until(condition, what, seconds=BOUND):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def sessions_alive(sids):
    """The processes of the given sessions that still exist (each program we start leads a
    session of its own, so whatever it started is found too)."""
    alive = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue            # ended meanwhile
        if fields[0] != "Z" and int(fields[3]) in sids:
            alive.append(int(entry))
    return alive


class LoopbackCluster:
    def __init__(self, folder):
        self.processes = []
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [HERE, env.get("PYTHONPATH")]))
        scheduler_file = os.path.join(folder, "scheduler.json")
        self.log = open(os.path.join(folder, "cluster.log"), "w")
        self.start([SCHEDULER, "--host", "127.0.0.1", "--port", "0", "--dashboard-address", "127.0.0.1:0",
                    "--scheduler-file", scheduler_file], env)
        wait_until(lambda: os.path.exists(scheduler_file) and os.path.getsize(scheduler_file) > 0,
                   "the scheduler's address")
        with open(scheduler_file) as f:
            self.address = json.load(f)["address"]
        for k in range(WORKERS):
            self.start([WORKER, self.address, "--nthreads", "1", "--no-nanny", "--name", "worker-%d" % k,
                        "--host", "127.0.0.1", "--dashboard-address", "127.0.0.1:0"], env)
        self.client = distributed.Client(self.address, timeout=BOUND)
        self.client.wait_for_workers(WORKERS, timeout=BOUND)

    def start(self, command, env):
        self.processes.append(subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                               stdin=subprocess.DEVNULL, start_new_session=True))

    def worker_pids(self):
        """The pid of each worker, by its address, as the scheduler knows them."""
        return self.client.run(os.getpid)

    def stop(self):
        self.client.close()
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in self.processes:
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=15)
        sids = {process.pid for process in self.processes}
        wait_until(lambda: not sessions_alive(sids), "the cluster's processes to end", 15)
        self.log.close()


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    started = LoopbackCluster(str(tmp_path_factory.mktemp("dask-cluster")))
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
    serial = studies.broadband(**SWEEP)
    pids = cluster.worker_pids()
    ours = {process.pid: process for process in cluster.processes}
    assert set(pids.values()) <= set(ours)
    killed = {}

    def kill_a_busy_worker(done, total, left):
        # After the third result, a worker that holds tasks of the sweep dies at once.
        if done != 3:
            return
        busy = [address for address, keys in cluster.client.processing().items() if keys]
        assert busy, "no worker held a task of the sweep"
        killed["address"], killed["tasks"] = busy[0], len(cluster.client.processing()[busy[0]])
        os.kill(pids[busy[0]], signal.SIGKILL)

    survived = bounded(lambda: studies.broadband(**SWEEP, engine="dask", client=cluster.client,
                                                 progress=kill_a_busy_worker))
    assert killed and killed["tasks"] > 0
    assert ours[pids[killed["address"]]].wait(timeout=BOUND) == -signal.SIGKILL
    for key in ("broad", "mono"):
        assert np.array_equal(survived[key], serial[key]), key
    wait_until(lambda: len(cluster.client.scheduler_info()["workers"]) == WORKERS - 1, "the scheduler to drop it")
    assert killed["address"] not in cluster.worker_pids()
