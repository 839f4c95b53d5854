// Work split across threads inside one call. Host-free.
//
// The split never depends on the thread count: the items [0, count) are cut into chunks
// of `grain` items (the last one shorter), and each chunk is computed by exactly the
// same code whichever thread runs it, so results are identical for any thread count.
// Partial results that must be combined are kept per chunk and combined by the caller
// in chunk order.
#pragma once

#include <cstddef>
#include <functional>

namespace rw::parallel {

// Threads a call may use: RAYWRIGHT_THREADS when it holds a whole number >= 1 (read at
// every call), else the machine's default.
int threadCount();

// Calls body(begin, end) once for every chunk [begin, end) of [0, count), chunks of
// `grain` items, and returns when all are done. When count * costPerItem is small, or
// one thread is allowed, the chunks run in order on the calling thread. The first
// exception thrown by a chunk is rethrown on the calling thread once every started chunk
// has finished; the remaining chunks are skipped.
void forEachChunk(std::size_t count, std::size_t grain, double costPerItem,
                  const std::function<void(std::size_t begin, std::size_t end)>& body);

}  // namespace rw::parallel
