/*
 * Runs the chunks one after another on the calling thread; an exception from `body` ends the loop
 * at once.
 */
#include "parallel.hpp"

#include <algorithm>

namespace rw::parallel {

int threadCount() { return 1; }

void forEachChunk(std::size_t count, std::size_t grain, double /*costPerItem*/,
                  const std::function<void(std::size_t, std::size_t)>& body) {
    if (grain == 0) grain = 1;
    for (std::size_t begin = 0; begin < count; begin += grain)
        body(begin, std::min(count, begin + grain));
}

}  // namespace rw::parallel
