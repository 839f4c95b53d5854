// A loadable module holding its own copy of the thread pool, as every plug-in does, so
// that a test can load it, run threaded work, unload it and see the workers gone.
#include <atomic>

#include "parallel.hpp"

extern "C" __attribute__((visibility("default"))) long long rwProbeSum(long long count) {
    std::atomic<long long> sum{0};
    rw::parallel::forEachChunk(std::size_t(count), 64, 1e6, [&](std::size_t b, std::size_t e) {
        long long part = 0;
        for (std::size_t k = b; k < e; ++k) part += (long long)k;
        sum += part;
    });
    return sum.load();
}

extern "C" __attribute__((visibility("default"))) int rwProbePoolThreads() { return rw::parallel::poolThreads(); }
