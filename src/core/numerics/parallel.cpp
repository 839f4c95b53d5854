// The thread pool behind forEachChunk.
//
// One pool per plug-in (each plug-in is its own shared object with its own copy of this
// file). Its lifetime rules come from the host:
// - Unloading (`clear mex`, `clear all`) runs the plug-in's static destructors and then
//   unmaps its code, so the destructor below stops and joins every worker first.
// - Octave's parcellfun forks. Only the forking thread exists in the child; the pool's
//   mutex and condition variables may be in any state there and its threads cannot be
//   joined. So the pool remembers the process it was built in, and a call in another
//   process abandons it (never touching it again) and builds a fresh one. The abandoned
//   pool is deliberately leaked: a few hundred bytes per forked child that threads.
// - Workers touch no thread_local object of the plug-in at all: the first touch of a
//   dlopen'ed module's thread-local data on a thread allocates it with malloc (and glibc
//   aborts when that fails); objects with destructors would also pin the plug-in in
//   memory. A worker knows itself by its stack, which the pool maps for it.
//
// Memory: a worker allocates nothing of its own. Its stack is kWorkerStackBytes mapped by
// the pool (not the 8 MiB of RLIMIT_STACK), and since it never calls malloc glibc never
// gives it a malloc arena (64 MiB of address space each). Scratch is handed to bodies by
// the calling thread. A worker that cannot be had (no address space for its stack, or
// the system refuses a thread) leaves the call to fewer threads.
#include "parallel.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rw::parallel {
namespace {

// The process a pool was built in (MATLAB on Windows has no fork; the check is harmless).
long currentProcess() {
#if defined(_WIN32)
    return long(_getpid());
#else
    return long(getpid());
#endif
}

using Body = ChunkBody;

std::atomic<std::size_t> gThreadedRuns{0};

// State of a calling thread (never touched on a worker, see above).
thread_local bool tInsideBody = false;

#if !defined(_WIN32)
// The stacks of the workers alive in this process's pool: worker i runs on
// [gStackBase[i], gStackBase[i] + kWorkerStackBytes). Written before worker i starts,
// cleared after it is joined; read by any thread to tell whether it is a worker.
std::atomic<std::uintptr_t> gStackBase[kMaxThreads];
std::atomic<int> gStackSlots{0};  // entries of gStackBase ever used: the ones to look at

// 1 + the index of the worker whose stack holds `address`, or 0 on any other thread.
int workerOwning(const void* address) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(address);
    const int slots = gStackSlots.load(std::memory_order_acquire);
    for (int i = 0; i < slots; ++i) {
        const std::uintptr_t base = gStackBase[i].load(std::memory_order_acquire);
        if (base && a - base < kWorkerStackBytes) return i + 1;
    }
    return 0;
}

int currentWorker() {
    const char marker = 0;
    return workerOwning(&marker);
}
#else
thread_local int tWorker = 0;  // Windows: 1 + the index of the worker running here
int currentWorker() { return tWorker; }
#endif

bool insideBody() { return tInsideBody || currentWorker() != 0; }

// How long a thread that is about to block checks first, without blocking, whether what
// it waits for has come. Waking a blocked thread costs the waker a system call and the
// woken thread tens of microseconds on these machines (measured in bench/NOTES.md: a pass
// on 15 threads cost 0.35 ms of wake-ups alone), which a command with several passes in
// a row paid at every pass. A worker that finished a pass therefore looks for the next
// one for a short while, and the calling thread for the last helper's finish. The check
// yields the processor at every turn, so any other runnable thread (the host's own FFT
// threads, say) takes it first.
constexpr auto kSpinBeforeBlocking = std::chrono::microseconds(100);

template <class Ready>
bool spinUntil(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeBlocking;
    do {
        if (ready()) return true;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

// One call's chunks, taken in increasing order by every participant.
struct Job {
    const Body* body = nullptr;
    std::size_t count = 0, grain = 1, chunks = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;

    // On the calling thread (participant 0) or on a worker (its index + 1).
    void run(bool onCaller) {
        if (onCaller) tInsideBody = true;
        for (;;) {
            if (failed.load(std::memory_order_relaxed)) break;
            const std::size_t c = next.fetch_add(1, std::memory_order_relaxed);
            if (c >= chunks) break;
            const std::size_t begin = c * grain;
            try {
                (*body)(begin, std::min(count, begin + grain));
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) error = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
        if (onCaller) tInsideBody = false;
    }
};

class Pool;

// One worker thread: on POSIX systems a pthread on a stack the pool maps for it (with a
// guard page below), so that its size is ours and the worker can tell it is one.
class Worker {
public:
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts worker `index` of `pool`; false (and nothing started) when no stack or
    // thread can be had.
    bool start(Pool* pool, int index, std::uint64_t seen);
    void join();

    Pool* pool = nullptr;
    int index = 0;
    std::uint64_t seen = 0;

private:
#if defined(_WIN32)
    std::thread thread_;
#else
    pthread_t thread_{};
    void* stack_ = nullptr;
#endif
};

class Pool {
public:
    Pool() : owner_(currentProcess()) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            stopAnnounced_.store(true, std::memory_order_relaxed);
        }
        for (int i = 0; i < started_; ++i) wake_[i].notify_one();
        for (int i = 0; i < started_; ++i) workers_[i].join();
    }

    long owner() const { return owner_; }
    int size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }

    // Runs the job on `threads` participants, the calling thread included; returns false
    // without running anything when another call holds the pool.
    bool run(Job& job, int threads) {
        std::unique_lock<std::mutex> call(callMutex_, std::try_to_lock);
        if (!call.owns_lock()) return false;
        const int helpers = grow(threads - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            helpers_ = helpers;
            busy_ = 0;
            closed_ = false;
            unfinished_.store(0, std::memory_order_relaxed);
            ++generation_;
            announced_.store(generation_, std::memory_order_release);
        }
        if (helpers > 0) {
            wake_[0].notify_one();  // the root of the helpers' wake-up tree
            gThreadedRuns.fetch_add(1, std::memory_order_relaxed);
        }
        job.run(true);
        // Every chunk is taken: helpers not yet awake stay out, those at work are waited for.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        spinUntil([this] { return unfinished_.load(std::memory_order_acquire) == 0; });
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        helpers_ = 0;
        return true;
    }

    // The loop of worker `index`, started having seen generation `seen`.
    void work(int index, std::uint64_t seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (!stopping_ && !called(index, seen)) {
                seen = generation_;  // a job this worker takes no part in, or none
                lock.unlock();
                awaitAnnouncement(seen);
                lock.lock();
                wake_[index].wait(lock, [&] { return stopping_ || called(index, seen); });
            }
            if (stopping_) return;
            seen = generation_;
            const int helpers = helpers_;
            Job* job = closed_ ? nullptr : job_;  // a job already closed is not touched
            if (job) {
                ++busy_;
                unfinished_.fetch_add(1, std::memory_order_relaxed);
            }
            lock.unlock();
            wakeChildren(index, helpers);
            if (!job) {
                lock.lock();
                continue;
            }
            job->run(false);
            lock.lock();
            unfinished_.fetch_sub(1, std::memory_order_release);
            if (--busy_ == 0 && closed_) done_.notify_one();
        }
    }

private:
    // Whether worker `index`, which last took part in generation `seen`, is called to the
    // current job. Under the lock.
    bool called(int index, std::uint64_t seen) const { return generation_ != seen && job_ && index < helpers_; }

    // The helpers of a job wake one another down a binary tree, worker i its children
    // 2i + 1 and 2i + 2, so the calling thread pays for one wake-up and the others overlap
    // with the work (a broadcast to 14 blocked workers took the caller 0.11-0.14 ms, all of
    // them blocked in the system call). Workers outside the job stay asleep.
    void wakeChildren(int index, int helpers) {
        for (int child = 2 * index + 1; child <= 2 * index + 2 && child < helpers; ++child) wake_[child].notify_one();
    }

    // Waits a short while, without the lock and without blocking, for a job after
    // generation `seen` (or the pool's end): see kSpinBeforeBlocking.
    void awaitAnnouncement(std::uint64_t seen) {
        spinUntil([&] {
            return announced_.load(std::memory_order_acquire) != seen || stopAnnounced_.load(std::memory_order_relaxed);
        });
    }

    // Starts workers until there are `wanted` or no more can be had; returns how many
    // there are, at most `wanted`. New threads inherit a fully blocked signal mask.
    int grow(int wanted) {
        wanted = std::min(wanted, kMaxThreads - 1);
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_ < wanted) {
#if !defined(_WIN32)
            sigset_t all, saved;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &saved);
#endif
            while (started_ < wanted && workers_[started_].start(this, started_, generation_)) ++started_;
#if !defined(_WIN32)
            pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
        }
        return std::min(wanted, started_);
    }

    const long owner_;
    std::mutex callMutex_;  // one call at a time uses the pool
    std::mutex mutex_;      // guards everything below
    std::condition_variable wake_[kMaxThreads];  // one per worker: whom to wake is chosen
    std::condition_variable done_;
    Worker workers_[kMaxThreads - 1];
    int started_ = 0;  // workers_[0 .. started_) run
    Job* job_ = nullptr;
    int helpers_ = 0;      // workers called to job_: those with index < helpers_
    int busy_ = 0;         // of those, the ones at work on it
    bool closed_ = false;  // every chunk of job_ taken: no worker starts on it any more
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    // Mirrors of generation_, stopping_ and busy_ that a spinning thread reads without the
    // lock; the locked fields above stay what decides.
    std::atomic<std::uint64_t> announced_{0};
    std::atomic<bool> stopAnnounced_{false};
    std::atomic<int> unfinished_{0};
};

#if defined(_WIN32)
bool Worker::start(Pool* p, int i, std::uint64_t s) {
    pool = p;
    index = i;
    seen = s;
    try {
        thread_ = std::thread([this] {
            tWorker = index + 1;
            pool->work(index, seen);
        });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Worker::join() { thread_.join(); }
#else
void* workerEntry(void* worker) {
    Worker* w = static_cast<Worker*>(worker);
    w->pool->work(w->index, w->seen);
    return nullptr;
}

bool Worker::start(Pool* p, int i, std::uint64_t s) {
    pool = p;
    index = i;
    seen = s;
    void* stack = mmap(nullptr, kWorkerStackBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return false;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    mprotect(stack, page, PROT_NONE);  // a guard page: an overflow faults at once
    gStackBase[i].store(reinterpret_cast<std::uintptr_t>(stack), std::memory_order_release);
    if (gStackSlots.load(std::memory_order_relaxed) < i + 1) gStackSlots.store(i + 1, std::memory_order_release);
    pthread_attr_t attributes;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
        started = pthread_attr_setstack(&attributes, stack, kWorkerStackBytes) == 0 &&
                  pthread_create(&thread_, &attributes, workerEntry, this) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        gStackBase[i].store(0, std::memory_order_release);
        munmap(stack, kWorkerStackBytes);
        return false;
    }
    stack_ = stack;
    return true;
}

void Worker::join() {
    pthread_join(thread_, nullptr);
    gStackBase[index].store(0, std::memory_order_release);
    munmap(stack_, kWorkerStackBytes);
    stack_ = nullptr;
}
#endif

// Owns the pool of this process; a pool inherited through fork is abandoned, not freed.
class PoolHolder {
public:
    ~PoolHolder() {
        Pool* pool = pool_.load();
        if (pool && pool->owner() == currentProcess()) delete pool;
    }

    Pool& get() {
        std::lock_guard<std::mutex> lock(mutex_);
        Pool* pool = pool_.load();
        if (!pool || pool->owner() != currentProcess()) {
            // After a fork this mutex is ours: the forking thread was the only one to exist.
            pool = new Pool();
            pool_.store(pool);
        }
        return *pool;
    }

    int threads() {
        Pool* pool = pool_.load();
        return pool && pool->owner() == currentProcess() ? pool->size() : 0;
    }

private:
    std::mutex mutex_;
    std::atomic<Pool*> pool_{nullptr};
};

PoolHolder holder;

// The thread count a calling thread was handed for its calls (0: none).
thread_local int tHandedThreads = 0;

}  // namespace

int threadsFromText(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || value < 1) return 0;
    return int(std::min<unsigned long long>(value, kMaxThreads));
}

int threadsFromEnvironment() { return threadsFromText(std::getenv("RAYWRIGHT_THREADS")); }

HandedThreads::HandedThreads(int threads) : saved_(tHandedThreads) { tHandedThreads = threads > 0 ? threads : -1; }
HandedThreads::~HandedThreads() { tHandedThreads = saved_; }

int defaultThreads() {
    // Asked once: glibc reads the count of online processors from /sys at each call.
    static const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kDefaultCap);
}

int threadCount() {
    // A count handed over by the host is used as it is (-1: the host found none set).
    const int requested = tHandedThreads != 0 ? std::max(tHandedThreads, 0) : threadsFromEnvironment();
    return requested > 0 ? requested : defaultThreads();
}

Split split(std::size_t count, std::size_t grain, double costPerItem) {
    Split s;
    s.count = count;
    s.grain = std::max<std::size_t>(grain, 1);
    const std::size_t chunks = s.chunks();
    if (chunks < 2 || insideBody()) return s;
    const double work = double(count) * std::max(costPerItem, 0.0);
    if (!(work >= 2 * kMinParallelWork)) return s;
    const double byWork = work / kMinParallelWork;
    std::size_t threads = std::size_t(threadCount());
    threads = std::min(threads, chunks);
    if (byWork < double(threads)) threads = std::size_t(byWork);
    s.threads = int(std::max<std::size_t>(threads, 1));
    return s;
}

void forEachChunk(const Split& s, ChunkBody body) {
    const std::size_t grain = std::max<std::size_t>(s.grain, 1);
    const std::size_t chunks = (s.count + grain - 1) / grain;
    const int threads = int(std::min<std::size_t>(std::max(s.threads, 1), chunks));
    if (threads > 1 && !insideBody()) {
        Job job;
        job.body = &body;
        job.count = s.count;
        job.grain = grain;
        job.chunks = chunks;
        if (holder.get().run(job, threads)) {
            if (job.error) std::rethrow_exception(job.error);
            return;
        }
    }
    // On this thread alone, in order. A nested call keeps the enclosing participant; on a
    // worker nothing is marked (a worker is inside a body whenever it runs code here).
    if (currentWorker() != 0) {
        for (std::size_t begin = 0; begin < s.count; begin += grain) body(begin, std::min(s.count, begin + grain));
        return;
    }
    const bool nested = tInsideBody;
    tInsideBody = true;
    try {
        for (std::size_t begin = 0; begin < s.count; begin += grain)
            body(begin, std::min(s.count, begin + grain));
    } catch (...) {
        tInsideBody = nested;
        throw;
    }
    tInsideBody = nested;
}

int participant() { return currentWorker(); }

int poolThreads() { return holder.threads(); }

std::size_t stacksOfWorkersToStart() {
    const int toStart = std::min(threadCount(), kMaxThreads) - 1 - poolThreads();
    return toStart > 0 ? std::size_t(toStart) * kWorkerStackBytes : 0;
}

std::size_t threadedRuns() { return gThreadedRuns.load(std::memory_order_relaxed); }

}  // namespace rw::parallel
