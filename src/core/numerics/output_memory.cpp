#include "output_memory.hpp"

#include "parallel.hpp"

#include <cstdlib>
#include <limits>
#include <new>

namespace rw {

void ensureOutputMemory(std::size_t bytes, std::size_t hostCopies) {
    if (hostCopies != 0 && bytes > std::numeric_limits<std::size_t>::max() / hostCopies) throw std::bad_alloc();
    // A margin over the copies for what a call keeps: plans, the stacks of the workers it
    // may start, and the allocator's own use.
    const std::size_t margin = bytes / 64 + (std::size_t(4) << 20) + parallel::stacksOfWorkersToStart();
    if (bytes * hostCopies > std::numeric_limits<std::size_t>::max() - margin) throw std::bad_alloc();
    void* room = std::malloc(bytes * hostCopies + margin);
    if (!room) throw std::bad_alloc();
    std::free(room);
}

}  // namespace rw
