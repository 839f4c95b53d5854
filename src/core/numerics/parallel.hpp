// Work split across threads inside one call. Host-free.
//
// The split never depends on the thread count: the items [0, count) are cut into chunks
// of `grain` items (the last one shorter), and each chunk is computed by exactly the
// same code whichever thread runs it, so results are identical for any thread count.
// Partial results that must be combined are kept per chunk and combined by the caller
// in chunk order.
//
// The worker threads are kept between calls in one pool per plug-in. It is started on
// the first call that needs it, shut down (threads joined) when the plug-in is unloaded,
// and rebuilt in a child process after a fork (the parent's workers do not exist there).
// Workers block every signal, so the host's handlers run on its own threads only.
//
// Bodies must not talk to the host: they run on threads the host does not know.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace rw::parallel {

// Threads a call may use: the count handed over by the host for this thread's calls
// (HandedThreads), else RAYWRIGHT_THREADS when it holds a whole number >= 1 (read at
// every call; values above kMaxThreads are capped), else defaultThreads().
int threadCount();

// A setting of RAYWRIGHT_THREADS as a whole number >= 1 (capped at kMaxThreads), or 0 when
// it is null or not one; and the setting of the environment now.
int threadsFromText(const char* text);
int threadsFromEnvironment();

// For its lifetime, the calls made on this thread use `threads` (from threadsFromText;
// 0 for "none set": the default) instead of reading the environment. A host whose other
// threads may change the environment meanwhile reads it where that is safe (Python:
// under the GIL) and hands the value over.
class HandedThreads {
public:
    explicit HandedThreads(int threads);
    ~HandedThreads();
    HandedThreads(const HandedThreads&) = delete;
    HandedThreads& operator=(const HandedThreads&) = delete;

private:
    int saved_;
};

// The default without RAYWRIGHT_THREADS: the machine's cores, at most kDefaultCap.
// Measured on 15 cores (bench/README.md): the large transforms still gain from 8 to 15
// threads (5.1x to 6.6x at N = 2048), as Octave's own FFT, which takes all 15.
int defaultThreads();

inline constexpr int kMaxThreads = 256;
inline constexpr int kDefaultCap = 16;

// The stack of a worker thread (its bodies and the FFTW kernels they call need a few
// tens of KiB; the thread's static TLS sits there too); the 8 MiB of RLIMIT_STACK would
// cost each worker that much address space. The sanitizers' runtimes need more.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kWorkerStackBytes = std::size_t(4) << 20;
#else
inline constexpr std::size_t kWorkerStackBytes = std::size_t(512) << 10;
#endif

// Work below which a call stays on the calling thread, in the units of costPerItem
// (roughly nanoseconds of one thread's time). Each thread taken on must also bring about
// this much work. A call pays one wake-up (about 20 us; the workers wake one another and
// those that come late find the chunks taken) or none when the workers are still looking
// for work after the previous call, as they do for a short while.
inline constexpr double kMinParallelWork = 50e3;

// How a loop is cut and how many threads run it, decided once.
struct Split {
    std::size_t count = 0;  // items
    std::size_t grain = 1;  // items per chunk (>= 1)
    int threads = 1;        // participants, the calling thread included (1 .. chunks)

    std::size_t chunks() const { return (count + grain - 1) / grain; }
};

// The split forEachChunk would use now: threadCount() threads at most, one per chunk at
// most, one per kMinParallelWork of work (count * costPerItem) at most, at least one.
// A grain of 0 is taken as 1.
Split split(std::size_t count, std::size_t grain, double costPerItem);

// Calls body(begin, end) once for every chunk [begin, end) of the split and returns when
// all are done. With one thread, the chunks run in order on the calling thread; with
// more, the calling thread takes part and chunks are handed out in increasing order.
// The first exception thrown by a chunk is rethrown on the calling thread once every
// started chunk has finished; the remaining chunks are skipped. A call made from inside
// a body, or while another thread's call holds the pool, runs on its own thread alone.
//
// The body is called through a ChunkBody: a reference to the caller's callable, not a
// copy, so that handing it over allocates nothing (a std::function would, for a lambda
// capturing more than two references).
class ChunkBody {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ChunkBody>>>
    ChunkBody(const F& body)  // NOLINT: implicit on purpose, from any callable
        : object_(&body), call_([](const void* object, std::size_t begin, std::size_t end) {
              (*static_cast<const F*>(object))(begin, end);
          }) {}
    void operator()(std::size_t begin, std::size_t end) const { call_(object_, begin, end); }

private:
    const void* object_;
    void (*call_)(const void*, std::size_t, std::size_t);
};

void forEachChunk(const Split& split, ChunkBody body);

inline void forEachChunk(std::size_t count, std::size_t grain, double costPerItem, ChunkBody body) {
    forEachChunk(split(count, grain, costPerItem), body);
}

// The split `s` with as many threads as `scratchFor(threads)` can get scratch for:
// tried with s.threads, then with half as many down to 1 while it throws std::bad_alloc
// (which it rethrows at 1). For per-participant scratch that may not fit for every thread.
template <class ScratchFor>
Split fitThreads(Split s, ScratchFor&& scratchFor) {
    for (;;) {
        try {
            scratchFor(s.threads);
            return s;
        } catch (const std::bad_alloc&) {
            if (s.threads <= 1) throw;
            s.threads /= 2;
        }
    }
}

// Inside a body: which participant runs it, 0 (the calling thread) .. split.threads - 1,
// so per-participant scratch can be sized from the split beforehand. 0 outside a body.
int participant();

// The address space the workers a call may still start would take (their stacks): what
// a call at threadCount() threads adds to the process beyond its own scratch, for hosts
// that check the memory for a call's results beforehand.
std::size_t stacksOfWorkersToStart();

// Worker threads alive in this process's pool, and the number of calls so far that ran
// on more than one thread (for tests).
int poolThreads();
std::size_t threadedRuns();

}  // namespace rw::parallel
