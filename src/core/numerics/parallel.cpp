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
// - Workers use no thread_local objects with destructors (those would pin the plug-in
//   in memory and take the loader's lock at thread exit, during the unload).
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

using Body = std::function<void(std::size_t, std::size_t)>;

std::atomic<std::size_t> gThreadedRuns{0};

// Per-thread state; trivially destructible on purpose (see above).
thread_local bool tInsideBody = false;
thread_local int tParticipant = 0;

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

    void run(int participant) {
        tInsideBody = true;
        tParticipant = participant;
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
        tInsideBody = false;
        tParticipant = 0;
    }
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
        for (std::size_t i = 0; i < workers_.size(); ++i) wake_[i].notify_one();
        for (std::thread& t : workers_) t.join();
    }

    long owner() const { return owner_; }
    int size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(workers_.size());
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
        job.run(0);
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

private:
    // Starts workers until there are `wanted` (or the system refuses more); returns how
    // many there are, at most `wanted`. New threads inherit a fully blocked signal mask.
    int grow(int wanted) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (int(workers_.size()) < wanted) {
#if !defined(_WIN32)
            sigset_t all, saved;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &saved);
#endif
            try {
                while (int(workers_.size()) < wanted) {
                    const int index = int(workers_.size());
                    workers_.emplace_back([this, index, seen = generation_] { work(index, seen); });
                }
            } catch (const std::system_error&) {
                // fewer threads than asked: the chunks still all run
            } catch (const std::bad_alloc&) {
            }
#if !defined(_WIN32)
            pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
        }
        return std::min(wanted, int(workers_.size()));
    }

    // Whether worker `index`, which last took part in generation `seen`, is called to the
    // current job. Under the lock.
    bool called(int index, std::uint64_t seen) const { return generation_ != seen && job_ && index < helpers_; }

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
            job->run(index + 1);
            lock.lock();
            unfinished_.fetch_sub(1, std::memory_order_release);
            if (--busy_ == 0 && closed_) done_.notify_one();
        }
    }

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

    const long owner_;
    std::mutex callMutex_;  // one call at a time uses the pool
    std::mutex mutex_;      // guards everything below
    std::condition_variable wake_[kMaxThreads];  // one per worker: whom to wake is chosen
    std::condition_variable done_;
    std::vector<std::thread> workers_;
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

// RAYWRIGHT_THREADS as a whole number >= 1, or 0 when unset or not one.
int threadsFromEnvironment() {
    const char* text = std::getenv("RAYWRIGHT_THREADS");
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || value < 1) return 0;
    return int(std::min<unsigned long long>(value, kMaxThreads));
}

}  // namespace

int defaultThreads() {
    // Asked once: glibc reads the count of online processors from /sys at each call.
    static const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kDefaultCap);
}

int threadCount() {
    const int requested = threadsFromEnvironment();
    return requested > 0 ? requested : defaultThreads();
}

Split split(std::size_t count, std::size_t grain, double costPerItem) {
    Split s;
    s.count = count;
    s.grain = std::max<std::size_t>(grain, 1);
    const std::size_t chunks = s.chunks();
    if (tInsideBody || chunks < 2) return s;
    const double work = double(count) * std::max(costPerItem, 0.0);
    if (!(work >= 2 * kMinParallelWork)) return s;
    const double byWork = work / kMinParallelWork;
    std::size_t threads = std::size_t(threadCount());
    threads = std::min(threads, chunks);
    if (byWork < double(threads)) threads = std::size_t(byWork);
    s.threads = int(std::max<std::size_t>(threads, 1));
    return s;
}

void forEachChunk(const Split& s, const Body& body) {
    const std::size_t grain = std::max<std::size_t>(s.grain, 1);
    const std::size_t chunks = (s.count + grain - 1) / grain;
    const int threads = int(std::min<std::size_t>(std::max(s.threads, 1), chunks));
    if (threads > 1 && !tInsideBody) {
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
    // On this thread alone, in order. A nested call keeps the enclosing participant.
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

int participant() { return tParticipant; }

int poolThreads() { return holder.threads(); }

std::size_t threadedRuns() { return gThreadedRuns.load(std::memory_order_relaxed); }

}  // namespace rw::parallel
