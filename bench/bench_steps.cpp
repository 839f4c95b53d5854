// The finite-difference propagation routine against the spectral one, side by side in
// one run: one RWSteps call of one step, the cost of each further step (from a call of
// several steps), and one RWForvard call, with their ratios.
//
//   bench_steps [N ...]        (default 256 512 1024 2048)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "bench_timing.hpp"
#include "field.hpp"
#include "forvard.hpp"
#include "steps.hpp"

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
    if (sizes.empty()) sizes = {256, 512, 1024, 2048};
    std::printf("%6s %12s %12s %12s %12s %12s\n", "N", "steps(1)", "per step", "forvard",
                "step/fwd", "call1/fwd");
    for (const int n : sizes) {
        std::mt19937 random(n);
        std::normal_distribution<double> normal;
        std::vector<rw::Complex> samples(rw::sampleCount(n)), index(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = {normal(random), normal(random)};
            index[i] = {1.0 + 1e-4 * normal(random), -1e-3 * std::abs(normal(random))};
        }
        std::vector<rw::Complex> output(samples.size());
        rw::GridParams params;
        params.size = 0.01;
        params.lambda = 1e-6;
        params.n = n;
        const rw::FieldIn in{samples.data(), n, params};
        rw::FieldOut out{output.data(), n, params};
        const int repeats = std::max(3, int((1 << 22) / (double(n) * n)));
        const int several = 5;
        rw::forvard(0.5, in, out);  // plans made before timing
        const double one = rw::bench::medianSeconds(repeats, [&] { rw::propagateSteps(1e-3, 1, index.data(), in, out); });
        const double many = rw::bench::medianSeconds(repeats, [&] { rw::propagateSteps(1e-3, several, index.data(), in, out); });
        const double forvard = rw::bench::medianSeconds(repeats, [&] { rw::forvard(0.5, in, out); });
        const double perStep = (many - one) / (several - 1);
        std::printf("%6d %12.5f %12.5f %12.5f %12.2f %12.2f\n", n, one, perStep, forvard,
                    perStep / forvard, one / forvard);
    }
    std::printf("times in s (median); per step = (time of %d steps - time of 1) / %d\n", 5, 4);
    return 0;
}
