"""Studies: one function run on many tasks, serially, on a pool of local processes or on a
Dask cluster, with the results in task order and the same bits whichever engine runs them."""
import concurrent.futures
import functools
import numbers
import os
import sys
import time

import numpy as np

ENGINES = ("serial", "processes", "dask")

# A LocalCluster without a dashboard whose scheduler's web server (it always runs one)
# takes a free port, so that clusters started side by side do not collide on 8787.
QUIET_CLUSTER = {"dashboard_address": None, "scheduler_kwargs": {"dashboard_address": "127.0.0.1:0"}}


class StudyError(RuntimeError):
    """A task of a study failed: ``index`` is its position in the tasks, ``error`` the
    exception it raised (also the ``__cause__``)."""

    def __init__(self, index, total, error):
        super().__init__("task %d of %d (tasks[%d]) failed: %s: %s"
                         % (index + 1, total, index, type(error).__name__, error))
        self.index = index
        self.error = error


def study(fn, tasks, engine="serial", *, workers=None, client=None, threads=None, progress=True):
    """Runs fn(task) for every task and returns the results as a list in task order.

    engine    "serial": here, one task after the other;
              "processes": a pool of `workers` processes of this machine
              (concurrent.futures.ProcessPoolExecutor; default: one per core);
              "dask": the workers of a Dask cluster (distributed): `client` is a
              distributed.Client, or a scheduler's address ("tcp://host:8786"), or None for
              a LocalCluster of `workers` single-threaded worker processes that the study
              starts and stops.
    threads   the threads each task's commands may use (RAYWRIGHT_THREADS). By default
              the cores divided by the workers for "processes", each Dask worker's own
              thread count, and for "serial" the session's setting (a given count is set
              for the sweep and the old value put back).
    progress  True: a bar with the tasks done and the time left (tqdm) when the error
              output is a terminal; a callable: called as progress(done, total,
              seconds_left) after each task; False: off.

    fn and the tasks travel to the workers by pickle: fn must be importable there (a
    function of a module, or functools.partial of one) or picklable by value (Dask's
    cloudpickle takes functions of the main script; a script that starts processes keeps
    its work under ``if __name__ == "__main__":``). A failing task ends the sweep with
    StudyError, which names the task's index and carries its exception; the tasks not yet
    started are cancelled and no process of the study is left running.
    """
    tasks = list(tasks)
    if engine not in ENGINES:
        raise ValueError("study: engine must be one of %s, not %r" % (", ".join(ENGINES), engine))
    if workers is not None and not (_whole(workers) and workers >= 1):
        raise ValueError("study: workers must be a whole number of 1 or more")
    if threads is not None and not (_whole(threads) and threads >= 1):
        raise ValueError("study: threads must be a whole number of 1 or more")
    if client is not None and engine != "dask":
        raise ValueError("study: a client serves the engine \"dask\" only")
    if client is not None and not isinstance(client, str) and not callable(getattr(client, "map", None)):
        raise ValueError("study: client must be a distributed.Client or a scheduler's address "
                         "(\"tcp://host:8786\"), not %r" % (client,))
    if not (isinstance(progress, bool) or callable(progress)):
        raise ValueError("study: progress must be True, False or a callable(done, total, seconds_left)")
    if not callable(fn):
        raise TypeError("study: fn must be callable, called as fn(task)")
    workers = None if workers is None else int(workers)
    threads = None if threads is None else int(threads)
    tracker = _Progress(len(tasks), progress)
    try:
        if not tasks:
            return []
        if engine == "serial":
            return _serially(fn, tasks, threads, tracker)
        if engine == "processes":
            return _on_processes(fn, tasks, workers or os.cpu_count() or 1, threads, tracker)
        return _on_dask(fn, tasks, client, workers or os.cpu_count() or 1, threads, tracker)
    finally:
        tracker.close()


def _whole(value):
    """An integer of any kind (int, NumPy's integers), not a bool."""
    return isinstance(value, numbers.Integral) and not isinstance(value, (bool, np.bool_))


def _serially(fn, tasks, threads, tracker):
    before = os.environ.get("RAYWRIGHT_THREADS")
    if threads is not None:
        os.environ["RAYWRIGHT_THREADS"] = str(threads)
    try:
        results = []
        for index, task in enumerate(tasks):
            try:
                results.append(fn(task))
            except Exception as error:
                raise StudyError(index, len(tasks), error) from error
            tracker.advance()
        return results
    finally:
        if threads is not None:
            if before is None:
                del os.environ["RAYWRIGHT_THREADS"]
            else:
                os.environ["RAYWRIGHT_THREADS"] = before


_HEAP_SET = False


def _keep_fields_in_heap():
    """Tells glibc's allocator of this worker process to serve blocks below 64 MiB from its
    heap and keep up to 256 MiB free there: fields up to N = 2047 then reuse memory instead
    of faulting fresh pages in for every command (glibc's moving mmap threshold and the
    trimming of a worker thread's heap otherwise decide that by the process's history; a
    Dask worker ran the broadband study 2.7 times slower without it). Once per process;
    nothing where the C library has no mallopt."""
    global _HEAP_SET
    if _HEAP_SET:
        return
    _HEAP_SET = True
    try:
        import ctypes

        libc = ctypes.CDLL(None)
        m_trim_threshold, m_mmap_threshold = -1, -3
        libc.mallopt(m_mmap_threshold, 64 << 20)
        libc.mallopt(m_trim_threshold, 256 << 20)
    except (OSError, AttributeError):
        pass


def _start_process_worker(threads):
    os.environ["RAYWRIGHT_THREADS"] = str(threads)
    _keep_fields_in_heap()


def _on_processes(fn, tasks, workers, threads, tracker):
    if threads is None:
        threads = max(1, (os.cpu_count() or 1) // workers)
    pool = concurrent.futures.ProcessPoolExecutor(max_workers=min(workers, len(tasks)),
                                                  initializer=_start_process_worker, initargs=(threads,))
    try:
        index_of = {pool.submit(fn, task): index for index, task in enumerate(tasks)}
        results = [None] * len(tasks)
        for future in concurrent.futures.as_completed(index_of):
            index = index_of[future]
            error = future.exception()
            if error is not None:
                raise StudyError(index, len(tasks), error) from error
            results[index] = future.result()
            tracker.advance()
        return results
    finally:
        # The tasks not started are dropped; the pool waits for the running ones and ends.
        pool.shutdown(wait=True, cancel_futures=True)


def _on_dask_worker(fn, threads, task):
    """One task on a Dask worker: RAYWRIGHT_THREADS from the worker's own thread count."""
    if threads is None:
        from distributed import get_worker

        worker = get_worker()
        threads = getattr(worker, "state", worker).nthreads
    os.environ["RAYWRIGHT_THREADS"] = str(threads)
    _keep_fields_in_heap()
    return fn(task)


def _on_dask(fn, tasks, client, workers, threads, tracker):
    import distributed

    cluster = own_client = None
    try:
        if client is None:
            cluster = distributed.LocalCluster(n_workers=min(workers, len(tasks)), threads_per_worker=1,
                                               processes=True, **QUIET_CLUSTER)
            client = own_client = distributed.Client(cluster)
        elif isinstance(client, str):
            client = own_client = distributed.Client(client)
        futures = client.map(functools.partial(_on_dask_worker, fn, threads), tasks, pure=False)
        index_of = {future.key: index for index, future in enumerate(futures)}
        results = [None] * len(tasks)
        try:
            for future in distributed.as_completed(futures):
                index = index_of[future.key]
                if future.status == "error":
                    error = future.exception()
                    raise StudyError(index, len(tasks), error) from error
                results[index] = future.result()
                tracker.advance()
        finally:
            client.cancel(futures)      # a failed sweep leaves nothing queued on the cluster
        return results
    finally:
        if own_client is not None:
            own_client.close()
        if cluster is not None:
            cluster.close()


class _Progress:
    """Tasks done and the time left: a tqdm bar on a terminal, a callback, or nothing."""

    def __init__(self, total, progress):
        self.total, self.done, self.started = total, 0, time.monotonic()
        self.callback = progress if callable(progress) else None
        self.bar = None
        if progress is True and total > 1 and sys.stderr is not None and sys.stderr.isatty():
            try:
                from tqdm import tqdm
            except ImportError:     # Debian python3-tqdm; without it no bar
                return
            self.bar = tqdm(total=total, unit="task", desc="study", leave=True, file=sys.stderr)

    def advance(self):
        self.done += 1
        if self.bar is not None:
            self.bar.update(1)
        if self.callback is not None:
            elapsed = time.monotonic() - self.started
            self.callback(self.done, self.total, elapsed / self.done * (self.total - self.done))

    def close(self):
        if self.bar is not None:
            self.bar.close()
