// Sample buffers that are not zero-filled: for large scratch that parallel passes write
// whole, so that its pages are first touched on the pool's threads rather than filled on
// the calling thread first. Buffers of kHugePageBytes or more ask for transparent huge
// pages where the system offers them (Linux, madvise): a fresh 4 KiB page costs about
// 1.5 us to fault in, and the tens of MiB the sampling advice fills at N = 1024 took
// half the time in 2 MiB pages (bench/README.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "field.hpp"

namespace rw {

inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Asks the kernel to back a buffer of `smallest` bytes or more with huge pages: a fresh
// page then costs one fault per 2 MiB instead of one per 4 KiB. Only the whole pages
// inside the buffer are advised. A hint: where it is refused or unknown nothing changes.
inline void requestHugePages(void* data, std::size_t bytes, std::size_t smallest) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kPage = 4096;
    if (bytes < smallest) return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
    (void)smallest;
#endif
}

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
        requestHugePages(memory, bytes, kHugePageBytes);
        return UninitialisedSamples(static_cast<Complex*>(memory));
    }
#endif
    memory = std::malloc(bytes);
    if (!memory) throw std::bad_alloc();
    return UninitialisedSamples(static_cast<Complex*>(memory));
}

}  // namespace rw
