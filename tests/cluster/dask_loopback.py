"""A Dask cluster on this machine for the tests and benchmarks: a dask-scheduler and
worker programs (dask-worker, no nanny, one thread each) on the loopback, each the leader of
a session of its own, on ports they pick themselves. stop() ends every process by its pid
and waits, bounded, until nothing of them is left."""
import json
import os
import shutil
import signal
import subprocess
import time

import distributed

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEDULER, WORKER = shutil.which("dask-scheduler"), shutil.which("dask-worker")
BOUND = 120     # seconds any step may take before giving up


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
    def __init__(self, folder, workers=3):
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
        for k in range(workers):
            self.start([WORKER, self.address, "--nthreads", "1", "--no-nanny", "--name", "worker-%d" % k,
                        "--host", "127.0.0.1", "--dashboard-address", "127.0.0.1:0"], env)
        self.client = distributed.Client(self.address, timeout=BOUND)
        self.client.wait_for_workers(workers, timeout=BOUND)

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
