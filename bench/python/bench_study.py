# raywright.study on its engines: the broadband study (31 wavelengths, pupil 1024, one
# thread per task) serially, on a Dask LocalCluster of 1 and 8 single-threaded workers and
# on the process pool, with the parallel efficiency against one worker; then the cost per
# task (400 tasks that do nothing) on a Dask cluster of a scheduler and three dask-worker
# programs on the loopback against a pool of three local processes. Medians of 3 sweeps
# after a warm-up sweep.
#   PYTHONPATH=build/python /usr/bin/python3 bench/python/bench_study.py [GRID]
import os
import statistics
import sys
import tempfile
import time

import distributed

from raywright import studies, study
from raywright.study import QUIET_CLUSTER

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "cluster"))
from dask_loopback import LoopbackCluster  # noqa: E402


def sweep_time(call, repeats=3):
    call()
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    grid = int(sys.argv[1]) if len(sys.argv) > 1 else 1024
    sweep = {"grid": grid, "wavelengths": 31, "threads": 1, "progress": False}
    workers = min(8, os.cpu_count())
    print("broadband study, 31 wavelengths, pupil %d, %d cores, medians of 3 sweeps" % (grid, os.cpu_count()))
    os.environ["RAYWRIGHT_THREADS"] = "1"
    serial = sweep_time(lambda: studies.broadband(**sweep))
    times = {}
    for n in (1, workers):
        with distributed.LocalCluster(n_workers=n, threads_per_worker=1, processes=True, **QUIET_CLUSTER) as local, \
                distributed.Client(local) as client:
            times[n] = sweep_time(lambda: studies.broadband(**sweep, engine="dask", client=client))
    pool = sweep_time(lambda: studies.broadband(**sweep, engine="processes", workers=workers))
    base = times[1]
    print("serial in this process %.3f s; Dask LocalCluster, 1 worker %.3f s (ratio %.2f)" % (serial, base, serial / base))
    print("Dask LocalCluster, %d single-threaded workers: %.3f s, speed-up %.2f, efficiency %.2f"
          % (workers, times[workers], base / times[workers], base / times[workers] / workers))
    print("process pool, %d workers (started by each sweep): %.3f s, speed-up %.2f, efficiency %.2f"
          % (workers, pool, base / pool, base / pool / workers))

    tasks = list(range(400))
    local = sweep_time(lambda: study(abs, tasks, engine="processes", workers=3, progress=False))
    with tempfile.TemporaryDirectory() as folder:
        cluster = LoopbackCluster(folder, 3)
        try:
            remote = sweep_time(lambda: study(abs, tasks, engine="dask", client=cluster.client, progress=False))
        finally:
            cluster.stop()
    print("cost per task (%d empty tasks, 3 workers): process pool %.2f ms (pool start included), "
          "Dask cluster on the loopback %.2f ms, ratio %.1f"
          % (len(tasks), 1e3 * local / len(tasks), 1e3 * remote / len(tasks), remote / local))


if __name__ == "__main__":
    main()
