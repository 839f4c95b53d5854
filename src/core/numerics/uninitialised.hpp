// Sample buffers that are not zero-filled: for large scratch that parallel passes write
// whole, so that its pages are first touched on the pool's threads rather than filled on
// the calling thread first. Buffers of kHugePageBytes or more ask for transparent huge
// pages where the system offers them (Linux, madvise): a fresh 4 KiB page costs about
// 1.5 us to fault in, and the tens of MiB the sampling advice fills at N = 1024 took
// half the time in 2 MiB pages (bench/README.md).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "field.hpp"

namespace rw {

inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};

using UninitialisedSamples = std::unique_ptr<Complex[], FreeMemory>;

// Throws std::bad_alloc when the memory cannot be had.
inline UninitialisedSamples uninitialisedSamples(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(Complex)) throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(Complex);
    void* memory = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePageBytes) {
        if (posix_memalign(&memory, kHugePageBytes, bytes) != 0) throw std::bad_alloc();
        madvise(memory, bytes, MADV_HUGEPAGE);  // a hint: without it the pages are 4 KiB
        return UninitialisedSamples(static_cast<Complex*>(memory));
    }
#endif
    memory = std::malloc(bytes);
    if (!memory) throw std::bad_alloc();
    return UninitialisedSamples(static_cast<Complex*>(memory));
}

}  // namespace rw
