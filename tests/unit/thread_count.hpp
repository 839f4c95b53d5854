// RAYWRIGHT_THREADS for the duration of a scope, and the check that a computation gives
// bit-identical results at several thread counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "parallel.hpp"

namespace rw::test {

class ScopedThreads {
public:
    explicit ScopedThreads(const char* value) {
        const char* old = std::getenv("RAYWRIGHT_THREADS");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        if (value)
            setenv("RAYWRIGHT_THREADS", value, 1);
        else
            unsetenv("RAYWRIGHT_THREADS");
    }
    explicit ScopedThreads(int count) : ScopedThreads(std::to_string(count).c_str()) {}
    ~ScopedThreads() {
        if (hadOld_)
            setenv("RAYWRIGHT_THREADS", old_.c_str(), 1);
        else
            unsetenv("RAYWRIGHT_THREADS");
    }
    ScopedThreads(const ScopedThreads&) = delete;
    ScopedThreads& operator=(const ScopedThreads&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

inline const int kThreadCounts[] = {1, 2, 3, 7};

// Runs `compute` (returning a vector of trivially comparable values) at 1, 2, 3 and 7
// threads and expects every result to equal the one-thread result byte for byte.
// The work must be large enough to be threaded at all: at least one call of the
// computation must run on several threads.
template <class Compute>
void expectIdenticalAtEveryThreadCount(Compute&& compute) {
    std::vector<decltype(compute())> results;
    std::size_t threadedBefore = 0;
    for (int threads : kThreadCounts) {
        const ScopedThreads scope(threads);
        if (threads == 1) threadedBefore = rw::parallel::threadedRuns();
        results.push_back(compute());
        if (threads == 1) {
            EXPECT_EQ(rw::parallel::threadedRuns(), threadedBefore) << "threads at RAYWRIGHT_THREADS=1";
        }
    }
    EXPECT_GT(rw::parallel::threadedRuns(), threadedBefore) << "never ran on several threads";
    const auto& first = results[0];
    ASSERT_FALSE(first.empty());
    for (std::size_t k = 1; k < results.size(); ++k) {
        ASSERT_EQ(results[k].size(), first.size());
        EXPECT_EQ(0, std::memcmp(results[k].data(), first.data(), first.size() * sizeof(first[0])))
            << "differs at " << kThreadCounts[k] << " threads";
    }
}

}  // namespace rw::test
