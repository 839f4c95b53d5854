// The thread pool: chunking, thread counts, exceptions, nesting, concurrency, fork.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "error.hpp"
#include "parallel.hpp"
#include "thread_count.hpp"

namespace {

using rw::parallel::forEachChunk;
using rw::parallel::split;
using rw::test::ScopedThreads;
using Chunk = std::pair<std::size_t, std::size_t>;

constexpr double kHeavy = 1e6;  // cost per item that asks for every thread

// The chunks a call hands out, sorted, and the threads that ran them.
struct Observed {
    std::vector<Chunk> chunks;
    std::set<std::thread::id> threads;
    std::set<int> participants;
};

Observed observe(std::size_t count, std::size_t grain, double cost) {
    Observed seen;
    std::mutex m;
    forEachChunk(count, grain, cost, [&](std::size_t b, std::size_t e) {
        std::lock_guard<std::mutex> lock(m);
        seen.chunks.emplace_back(b, e);
        seen.threads.insert(std::this_thread::get_id());
        seen.participants.insert(rw::parallel::participant());
    });
    std::sort(seen.chunks.begin(), seen.chunks.end());
    return seen;
}

TEST(Parallel, ChunksDoNotDependOnTheThreadCount) {
    for (std::size_t count : {0u, 1u, 5u, 16u, 17u, 1000u}) {
        std::vector<Chunk> expected;
        for (std::size_t b = 0; b < count; b += 4) expected.emplace_back(b, std::min(count, b + 4));
        for (int threads : rw::test::kThreadCounts) {
            const ScopedThreads scope(threads);
            EXPECT_EQ(observe(count, 4, kHeavy).chunks, expected) << count << " items, " << threads << " threads";
        }
    }
    const ScopedThreads scope(3);
    EXPECT_EQ(observe(3, 0, kHeavy).chunks, (std::vector<Chunk>{{0, 1}, {1, 2}, {2, 3}})) << "grain 0 is 1";
}

TEST(Parallel, OneThreadRunsTheChunksInOrderOnTheCallingThread) {
    const ScopedThreads scope(1);
    std::vector<std::size_t> begins;
    std::set<std::thread::id> ids;
    forEachChunk(100, 7, kHeavy, [&](std::size_t b, std::size_t) {
        begins.push_back(b);
        ids.insert(std::this_thread::get_id());
    });
    ASSERT_EQ(begins.size(), 15u);
    EXPECT_TRUE(std::is_sorted(begins.begin(), begins.end()));
    EXPECT_EQ(ids, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(Parallel, ThreadCountComesFromTheEnvironmentAtEachCall) {
    const int fallback = rw::parallel::defaultThreads();
    EXPECT_GE(fallback, 1);
    EXPECT_LE(fallback, rw::parallel::kDefaultCap);
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"1", 1},  {"3", 3},        {" 7 ", 7},       {"12", 12},  {"100000", rw::parallel::kMaxThreads},
                 {"0", fallback}, {"-2", fallback}, {"2.5", fallback}, {"abc", fallback},
                 {"", fallback},  {"4x", fallback}, {nullptr, fallback}};
    for (const auto& c : cases) {
        const ScopedThreads scope(c.value);
        EXPECT_EQ(rw::parallel::threadCount(), c.expected) << (c.value ? c.value : "(unset)");
    }
}

// A host that reads the setting where it is safe hands it over: the calls of that thread
// use it whatever the environment says meanwhile, the environment again once it ends, and
// a handed "none set" means the default.
TEST(Parallel, AHandedThreadCountIsUsedInsteadOfTheEnvironment) {
    const ScopedThreads environment("5");
    {
        const rw::parallel::HandedThreads handed(rw::parallel::threadsFromText("3"));
        setenv("RAYWRIGHT_THREADS", "9", 1);
        EXPECT_EQ(rw::parallel::threadCount(), 3);
        EXPECT_EQ(split(1000, 1, kHeavy).threads, 3);
        std::thread other([] { EXPECT_EQ(rw::parallel::threadCount(), 9) << "another thread reads its own"; });
        other.join();
    }
    EXPECT_EQ(rw::parallel::threadCount(), 9);
    const rw::parallel::HandedThreads none(rw::parallel::threadsFromText(nullptr));
    EXPECT_EQ(rw::parallel::threadCount(), rw::parallel::defaultThreads());
}

// Scratch that cannot be had for every thread: the split keeps the thread counts tried in
// turn (halved) until one gets its scratch, and fails only when one thread cannot.
TEST(Parallel, FitThreadsTakesFewerThreadsWhenScratchIsShort) {
    const ScopedThreads scope(7);
    const rw::parallel::Split wanted = split(1000, 1, kHeavy);
    ASSERT_EQ(wanted.threads, 7);
    std::vector<int> tried;
    const rw::parallel::Split fitted = rw::parallel::fitThreads(wanted, [&](int threads) {
        tried.push_back(threads);
        if (threads > 3) throw std::bad_alloc();
    });
    EXPECT_EQ(tried, (std::vector<int>{7, 3}));
    EXPECT_EQ(fitted.threads, 3) << "the first count that got its scratch";
    EXPECT_EQ(fitted.count, wanted.count);
    EXPECT_EQ(fitted.grain, wanted.grain);
    EXPECT_THROW(rw::parallel::fitThreads(wanted, [](int) { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST(Parallel, SplitTakesThreadsOnlyForEnoughWork) {
    const ScopedThreads scope(7);
    EXPECT_EQ(split(1000, 10, 1.0).threads, 1) << "1000 units of work";
    EXPECT_EQ(split(1, 1, 1e12).threads, 1) << "a single chunk";
    EXPECT_EQ(split(3, 1, 1e12).threads, 3) << "no more threads than chunks";
    EXPECT_EQ(split(1000, 10, 1e9).threads, 7) << "no more threads than allowed";
    const double perThread = rw::parallel::kMinParallelWork;
    EXPECT_EQ(split(1000, 10, 3.5 * perThread / 1000).threads, 3) << "one thread per share of work";
    const Observed small = observe(64, 8, 1.0);
    EXPECT_EQ(small.threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

// Runs `threads` chunks that each wait until all of them are running at once (or a
// deadline passes) and returns the participants seen: only truly parallel runs see all.
std::set<int> simultaneousParticipants(int threads) {
    std::atomic<int> inside{0};
    const rw::parallel::Split s = split(std::size_t(threads), 1, kHeavy);
    EXPECT_EQ(s.threads, threads);
    std::set<int> participants;
    std::mutex m;
    forEachChunk(s, [&](std::size_t, std::size_t) {
        ++inside;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (inside.load() < threads && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        if (inside.load() < threads) return;
        std::lock_guard<std::mutex> lock(m);
        participants.insert(rw::parallel::participant());
    });
    return participants;
}

TEST(Parallel, EveryThreadTakesPartAndParticipantsStayWithinTheSplit) {
    const ScopedThreads scope(4);
    EXPECT_EQ(simultaneousParticipants(4), (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(rw::parallel::poolThreads(), 3);
    EXPECT_EQ(rw::parallel::participant(), 0) << "outside a body";
}

TEST(Parallel, BackToBackCallsOfChangingSizeEachRunEveryChunkOnce) {
    // Workers still looking for work from the call before, workers asleep (after a pause
    // longer than they look), helpers that arrive after every chunk is taken: whatever
    // the timing, each call runs each of its chunks once, on participants of its split,
    // and returns only when they are done.
    const ScopedThreads scope(7);
    for (int call = 0; call < 300; ++call) {
        const int threads = 2 + call % 6;
        const std::size_t chunks = 1 + std::size_t(call % 5) * 7;
        if (call % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rw::parallel::Split s;
        s.count = chunks;
        s.grain = 1;
        s.threads = threads;
        std::vector<std::atomic<int>> runs(chunks);
        std::atomic<bool> participantsWithin{true};
        forEachChunk(s, [&](std::size_t b, std::size_t e) {
            if (rw::parallel::participant() >= threads) participantsWithin = false;
            for (std::size_t k = b; k < e; ++k) runs[k].fetch_add(1);
        });
        for (std::size_t k = 0; k < chunks; ++k) ASSERT_EQ(runs[k].load(), 1) << "call " << call << " chunk " << k;
        ASSERT_TRUE(participantsWithin) << "call " << call;
    }
}

TEST(Parallel, ExceptionsReachTheCallingThreadAfterEveryStartedChunk) {
    for (int threads : rw::test::kThreadCounts) {
        const ScopedThreads scope(threads);
        std::atomic<int> running{0}, ran{0};
        auto failingAt = [&](std::size_t bad, auto makeError) {
            forEachChunk(64, 1, kHeavy, [&, bad](std::size_t b, std::size_t) {
                ++running;
                ++ran;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --running;
                if (b == bad) makeError();
            });
        };
        EXPECT_THROW(failingAt(5, [] { throw std::bad_alloc(); }), std::bad_alloc);
        EXPECT_EQ(running.load(), 0) << "a chunk still running after the throw, " << threads << " threads";
        EXPECT_LT(ran.load(), 64) << "chunks after the failure were skipped";
        try {
            failingAt(40, [] { throw rw::Error("Not enough memory."); });
            ADD_FAILURE() << "no exception";
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), "Not enough memory.");
        }
        // The pool is usable afterwards.
        EXPECT_EQ(observe(64, 1, kHeavy).chunks.size(), 64u);
    }
}

// Every chunk throws, so several threads fail at once and race for the one exception the
// call rethrows (under ThreadSanitizer, `make tsan-test`, an unguarded slot is a race).
// Each chunk waits, briefly and boundedly, for another to be running, so that throws
// overlap; the outcome checked does not depend on it.
TEST(Parallel, EveryChunkThrowingLeavesOneOfTheirExceptions) {
    const ScopedThreads scope(7);
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> entered{0};
        try {
            forEachChunk(64, 1, kHeavy, [&](std::size_t b, std::size_t) {
                ++entered;
                for (int spin = 0; spin < 20000 && entered.load() < 2; ++spin) std::this_thread::yield();
                throw std::runtime_error("chunk " + std::to_string(b));
            });
            ADD_FAILURE() << "no exception in round " << round;
        } catch (const std::runtime_error& e) {
            ASSERT_EQ(std::string(e.what()).rfind("chunk ", 0), 0u) << e.what();
        }
        ASSERT_GE(entered.load(), 1);
    }
    EXPECT_EQ(observe(64, 1, kHeavy).chunks.size(), 64u) << "the pool works afterwards";
}

TEST(Parallel, NestedCallsRunOnTheirOwnThread) {
    const ScopedThreads scope(3);
    std::vector<std::atomic<int>> hits(40 * 40);
    std::atomic<bool> sameThread{true};
    forEachChunk(40, 1, kHeavy, [&](std::size_t outer, std::size_t) {
        const auto id = std::this_thread::get_id();
        EXPECT_EQ(split(40, 1, kHeavy).threads, 1);
        forEachChunk(40, 1, kHeavy, [&](std::size_t inner, std::size_t) {
            if (std::this_thread::get_id() != id) sameThread = false;
            ++hits[outer * 40 + inner];
        });
    });
    EXPECT_TRUE(sameThread.load());
    for (const auto& h : hits) ASSERT_EQ(h.load(), 1);
}

TEST(Parallel, ConcurrentCallersEachGetEveryChunk) {
    const ScopedThreads scope(3);
    auto sumOfChunks = [] {
        std::atomic<long long> sum{0};
        for (int repeat = 0; repeat < 50; ++repeat)
            forEachChunk(1000, 10, kHeavy, [&](std::size_t b, std::size_t e) {
                for (std::size_t k = b; k < e; ++k) sum += (long long)k;
            });
        return sum.load();
    };
    long long a = 0, b = 0;
    std::thread first([&] { a = sumOfChunks(); });
    std::thread second([&] { b = sumOfChunks(); });
    first.join();
    second.join();
    EXPECT_EQ(a, 50LL * 999 * 1000 / 2);
    EXPECT_EQ(b, 50LL * 999 * 1000 / 2);
}

// In a forked child the parent's workers do not exist: the child must build its own pool
// rather than wait for them. Runs a threaded call before the fork, then one in the child.
TEST(Parallel, ChildOfAForkBuildsItsOwnPool) {
    const ScopedThreads scope(4);
    ASSERT_EQ(observe(64, 1, kHeavy).chunks.size(), 64u);
    ASSERT_GE(rw::parallel::poolThreads(), 3);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a deadlock ends the child with SIGALRM
        int status = rw::parallel::poolThreads() == 0 ? 0 : 10;  // the inherited pool is not ours
        {
            const ScopedThreads one(1);
            if (observe(64, 1, kHeavy).threads.size() != 1 || rw::parallel::poolThreads() != 0) status |= 1;
        }
        if (observe(64, 1, kHeavy).chunks.size() != 64) status |= 2;
        if (simultaneousParticipants(4).size() != 4) status |= 8;
        if (rw::parallel::poolThreads() != 3) status |= 4;
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(observe(64, 1, kHeavy).chunks.size(), 64u) << "the parent's pool still works";
}

}  // namespace

namespace {

int processThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

bool isMapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(path) != std::string::npos) return true;
    return false;
}

// A plug-in's pool lives in the plug-in: unloading it must join the workers before its
// code goes away, and loading it again must start afresh. Twenty rounds of load,
// threaded call, unload: the process ends each round with the threads it began with.
TEST(Parallel, UnloadingAModuleJoinsItsWorkers) {
    const ScopedThreads scope(4);
    const int before = processThreads();
    for (int round = 0; round < 20; ++round) {
        void* module = dlopen(RW_POOL_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto sum = reinterpret_cast<long long (*)(long long)>(dlsym(module, "rwProbeSum"));
        auto threads = reinterpret_cast<int (*)()>(dlsym(module, "rwProbePoolThreads"));
        ASSERT_TRUE(sum && threads);
        EXPECT_EQ(sum(100000), 100000LL * 99999 / 2);
        EXPECT_EQ(threads(), 3);
        EXPECT_EQ(processThreads(), before + 3);
        ASSERT_EQ(dlclose(module), 0);
        EXPECT_FALSE(isMapped(RW_POOL_PROBE)) << "module still loaded, round " << round;
        EXPECT_EQ(processThreads(), before) << "workers left behind, round " << round;
    }
}

}  // namespace
