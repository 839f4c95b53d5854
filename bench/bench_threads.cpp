// Thread scaling of the host-free propagation routines: each routine at 1, 2, 4, 8 threads
// and all cores (RAYWRIGHT_THREADS), N = 512 to 4096. The thread counts alternate within
// every round, so machine load hits them alike; each cell is the median over the rounds
// with the range (min-max) beside it, and the speed-up is the one-thread median over the
// cell's median.
//
//   bench_threads [N ...]        (default 512 1024 2048 4096)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "commands/medium/steps.hpp"
#include "commands/propagation/convolution_step.hpp"
#include "commands/propagation/direct_integration.hpp"
#include "commands/propagation/field_fft.hpp"
#include "commands/propagation/forvard.hpp"
#include "commands/propagation/lens_fresnel.hpp"
#include "commands/propagation/spherical.hpp"
#include "field.hpp"

namespace {

using rw::Complex;
using rw::FieldIn;
using rw::FieldOut;

// One table row. All routines share this signature so that one loop can drive them; only RWSteps
// uses index, the others ignore it.
struct Routine {
    const char* name;
    std::function<void(const FieldIn&, FieldOut&, const std::vector<Complex>& index)> run;
};

// The final 1 makes setenv replace an existing value; without it the first count would stick and
// all columns would measure the same setting.
void setThreads(int threads) { setenv("RAYWRIGHT_THREADS", std::to_string(threads).c_str(), 1); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {512, 1024, 2048, 4096};
    // hardware_concurrency may return 0 when the number is unknown; the 1 keeps the count valid.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts = {1, 2, 4, 8};
    // Added only above 8, so no count appears twice: 16 cores give 1, 2, 4, 8, 16, while 4 cores
    // keep 1, 2, 4, 8 and the 8-thread runs share the cores.
    if (cores > 8) counts.push_back(cores);

    const std::vector<Routine> routines = {
        {"RWForvard", [](const FieldIn& in, FieldOut& out, auto&) { rw::forvard(0.5, in, out); }},
        {"RWLensForvard", [](const FieldIn& in, FieldOut& out, auto&) { rw::lensForvard(1.0, 0.5, in, out); }},
        {"RWFieldFFT", [](const FieldIn& in, FieldOut& out, auto&) { rw::fieldFFT(1, in, out); }},
        {"RWFresnel", [](const FieldIn& in, FieldOut& out, auto&) { rw::convolutionStep(in, 0.5, out); }},
        {"RWLensFresnel", [](const FieldIn& in, FieldOut& out, auto&) { rw::lensFresnel(1.0, 0.5, in, out); }},
        {"RWForward n=N", [](const FieldIn& in, FieldOut& out,
                             auto&) { rw::propagateDirect(in, 0.5, in.params.size, out); }},
        {"RWSteps 1 step", [](const FieldIn& in, FieldOut& out, const std::vector<Complex>& index) {
             // The source is built from a raw pointer, so index has to stay alive during the call.
             rw::propagateSteps(1e-3, 1, rw::SampleSource(index.data()), in, out);
         }},
    };

    std::printf("%-15s %5s", "routine", "N");
    for (int t : counts) std::printf(" | %3d thr: s [range]       ", t);
    std::printf(" | speed-up");
    // Starts at 1 because the one-thread column would always show a speed-up of 1.
    for (std::size_t k = 1; k < counts.size(); ++k) std::printf(" %5d", counts[k]);
    std::printf("\n");
    for (int n : sizes) {
        std::mt19937 gen(n);
        std::normal_distribution<double> g;
        std::vector<Complex> input(rw::sampleCount(n)), output(input.size());
        for (auto& v : input) v = {g(gen), g(gen)};
        // A uniform medium, the same value at each sample.
        std::vector<Complex> index(input.size(), Complex(1.0001, -1e-4));
        rw::GridParams params;
        params.size = 0.01;
        params.lambda = 1e-6;
        params.n = n;
        const FieldIn in{input.data(), n, params};
        // Both counts are odd, so each median is one of the measured times.
        const int rounds = n <= 1024 ? 7 : 5;
        for (const Routine& r : routines) {
            // Rebuilt for each routine, so a change one of them makes to the view's parameters
            // does not reach the next; the sample buffer itself is shared.
            FieldOut out{output.data(), n, params};
            // One list per thread count, in the order of counts; the rounds append to them in
            // turn.
            std::vector<std::vector<double>> times(counts.size());
            for (std::size_t k = 0; k < counts.size(); ++k) {  // warm-up: plans, pool, pages
                setThreads(counts[k]);
                r.run(in, out, index);
            }
            for (int round = 0; round < rounds; ++round)
                for (std::size_t k = 0; k < counts.size(); ++k) {
                    // Set outside the timed lambda, so the cost of changing the environment is not
                    // measured.
                    setThreads(counts[k]);
                    times[k].push_back(rw::bench::secondsOf([&] { r.run(in, out, index); }));
                }
            std::printf("%-15s %5d", r.name, n);
            std::vector<double> medians;
            for (auto& t : times) {
                // median sorts its own copy, so t keeps its order and the range is found by
                // scanning it.
                medians.push_back(rw::bench::median(t));
                std::printf(" | %8.4f [%7.4f-%7.4f]", medians.back(), *std::min_element(t.begin(), t.end()),
                            *std::max_element(t.begin(), t.end()));
            }
            std::printf(" |        ");
            // counts starts with 1, so medians[0] is the one-thread time: 0.8 s against 0.2 s
            // prints 4.00.
            for (std::size_t k = 1; k < medians.size(); ++k) std::printf(" %5.2f", medians[0] / medians[k]);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::printf("times in s: median of alternating rounds [min-max]; speed-up: 1-thread median over the median\n");
    return 0;
}
