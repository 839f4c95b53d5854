// Wall-clock timing shared by the host-free benchmark programs.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace rw::bench {

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median of `repeats` timed runs of `work`.
inline double medianSeconds(int repeats, const std::function<void()>& work) {
    std::vector<double> t;
    for (int k = 0; k < repeats; ++k) t.push_back(secondsOf(work));
    return median(t);
}

}  // namespace rw::bench
