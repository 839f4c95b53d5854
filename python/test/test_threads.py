"""Python threads and the core: calls release the GIL while they compute, concurrent calls
give the serial results, and RAYWRIGHT_THREADS changes no result."""
import os
import sys
import threading
import time

import numpy as np

import raywright as rw


def test_a_computing_call_lets_other_python_threads_run():
    # With a switch interval far longer than the test, a thread holding the GIL keeps it
    # until it blocks; the helper, asleep between its ticks, then counts only while a call
    # has released the GIL (a call holding it throughout lets at most one tick through,
    # one that releases it some tens during its 15 ms).
    F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 1024))
    rw.RWForvard(0.5, F)  # plans made
    ticks, stop = [0], threading.Event()

    def count():
        while not stop.is_set():
            time.sleep(0.0002)
            ticks[0] += 1

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    helper = threading.Thread(target=count)
    helper.start()
    try:
        during = []
        for _ in range(5):
            before = ticks[0]
            rw.RWForvard(0.5, F)
            during.append(ticks[0] - before)
    finally:
        stop.set()
        helper.join()
        sys.setswitchinterval(interval)
    assert sum(d >= 3 for d in during) >= 4, during


def test_concurrent_calls_give_the_serial_results():
    F = rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 128))
    distances = [0.1 * k for k in range(1, 13)]
    serial = [rw.RWForvard(z, F) for z in distances]
    results = [None] * len(distances)

    def work(k):
        results[k] = rw.RWForvard(distances[k], F)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(distances))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(np.array_equal(r, s) for r, s in zip(results, serial))


def test_thread_count_from_the_environment_changes_no_result():
    F = rw.RWLens(0.5, 0, 0, rw.RWCircAperture(0.002, 0, 0, rw.RWBegin(0.01, 1e-6, 256)))
    index = np.full((256, 256), 1.0 - 1e-4j)
    saved = os.environ.get("RAYWRIGHT_THREADS")
    outputs = []
    try:
        for threads in ("1", "4"):
            os.environ["RAYWRIGHT_THREADS"] = threads
            outputs.append([rw.RWForvard(0.3, F), rw.RWFresnel(0.3, F), rw.RWSteps(0.01, 3, index, F),
                            rw.RWForward(0.3, 0.01, 64, F)])
    finally:
        if saved is None:
            os.environ.pop("RAYWRIGHT_THREADS", None)
        else:
            os.environ["RAYWRIGHT_THREADS"] = saved
    assert all(np.array_equal(a, b) for a, b in zip(*outputs))
