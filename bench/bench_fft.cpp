// The transform core against raw FFTW, side by side in one run: a forward+inverse pair of
// the best-planned (FFTW_MEASURE) and the estimated 2D FFTW plan, our 2D transform pair,
// the RWForvard and RWFieldFFT routines; first-call times, ratios and peak extra memory
// as a multiple of one field (16 N^2 bytes).
//
//   bench_fft [N ...]        (default 512 1024 2048)
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.hpp"
#include "fft.hpp"
#include "field.hpp"
#include "field_fft.hpp"
#include "forvard.hpp"

namespace {

using rw::bench::median;
using rw::bench::secondsOf;


// Peak resident memory since the last reset, in bytes (Linux).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
// Finds the line that starts with key and parses the number after it: "VmRSS:   1234 kB" gives
// 1234, as atoll skips the blanks and stops at the unit. A missing key or unreadable file gives 0.
long long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::string(key).size());
    return 0;
}
// Growth of resident memory while work runs, in fields. The peak is reset before the baseline is
// read, otherwise an earlier, higher peak would be reported. Only newly resident pages count, so
// reused memory that is already resident adds nothing.
double peakExtraFields(const std::function<void()>& work, int n) {
    resetPeakMemory();
    const long long before = statusKb("VmRSS:");
    work();
    const long long peak = statusKb("VmHWM:");
    // Both readings are in kB, hence the 1024. For n = 1024 a field is 16384 kB, so a growth of
    // 24576 kB gives 1.50.
    return double(peak - before) * 1024.0 / (16.0 * double(n) * n);
}

// Forward and inverse in-place plans on one buffer. The buffer must outlive the object, since the
// plans keep its address. The destructor frees both plans, so the object must not be copied.
struct RawPair {
    fftw_plan forward = nullptr, inverse = nullptr;
    RawPair(rw::Complex* data, int n, unsigned flags) {
        // std::complex<double> has the same layout as fftw_complex, two adjacent doubles, so the
        // cast needs no copy.
        auto* p = reinterpret_cast<fftw_complex*>(data);
        forward = fftw_plan_dft_2d(n, n, p, p, FFTW_FORWARD, flags);
        inverse = fftw_plan_dft_2d(n, n, p, p, FFTW_BACKWARD, flags);
    }
    ~RawPair() {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(inverse);
    }
    // FFTW does not normalise, so each call multiplies the data by n^2. At n = 2048 that is 2^22,
    // and fourteen such calls give 2^308, still within the range of a double.
    void run() const {
        fftw_execute(forward);
        fftw_execute(inverse);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {512, 1024, 2048};
    // Odd, so the median is a measured value: element 3 of the seven sorted times.
    const int repeats = 7;

    std::printf("%6s %10s %10s %10s %10s %10s | %9s %9s %9s | %8s %8s %8s | %7s %7s\n", "N", "fftw_meas",
                "fftw_est", "rw_pair", "RWForvard", "RWFieldFFT", "pair/meas", "fwd/meas", "fwd/est",
                "1st_pair", "1st_fwd", "meas_pln", "mem_fwd", "mem_fft");
    for (int n : sizes) {
        // Seeding with n gives the same data for a size in each run of the program.
        std::mt19937 gen(n);
        std::normal_distribution<double> g;
        std::vector<rw::Complex> input(rw::sampleCount(n));
        for (auto& v : input) v = {g(gen), g(gen)};
        // The raw plans and transform2d overwrite their data, so they work on this copy while
        // input stays intact for the field routines.
        std::vector<rw::Complex> output(input.size()), work(input);

        rw::GridParams params;
        params.size = 0.01;
        params.lambda = 1e-6;
        params.n = n;
        const rw::FieldIn in{input.data(), n, params};
        rw::FieldOut out{output.data(), n, params};

        // Our first calls, before FFTW has any wisdom of this size.
        fftw_forget_wisdom();
        rw::fft::forgetPlans();
        const double firstPair = secondsOf([&] {
            rw::fft::transform2d(work.data(), n, 1, n);
            rw::fft::transform2d(work.data(), n, -1, n);
        });
        // Drops the plans made for the pair just timed, so that the first RWForvard call has to
        // obtain its own again.
        rw::fft::forgetPlans();
        const double firstForvard = secondsOf([&] { rw::forvard(0.5, in, out); });
        // Runs after the first call, so the output pages are already resident and do not count as
        // extra memory.
        const double memForvard = peakExtraFields([&] { rw::forvard(0.5, in, out); }, n);
        const double memFieldFFT = peakExtraFields([&] { rw::fieldFFT(1, in, out); }, n);

        // Must come before the FFTW_MEASURE plans: those leave wisdom behind, which FFTW would
        // also use for an estimated plan of the same size.
        RawPair estimated(work.data(), n, FFTW_ESTIMATE);
        double planSeconds = 0;
        std::unique_ptr<RawPair> measured;
        planSeconds = secondsOf([&] { measured.reset(new RawPair(work.data(), n, FFTW_MEASURE)); });
        // Planning with FFTW_MEASURE overwrites the array, so the data is put back before the
        // timed runs.
        std::copy(input.begin(), input.end(), work.begin());

        std::vector<double> tMeas, tEst, tPair, tFwd, tFft;
        for (int k = 0; k < repeats; ++k) {  // interleaved so that noise hits all alike
            tMeas.push_back(secondsOf([&] { measured->run(); }));
            tEst.push_back(secondsOf([&] { estimated.run(); }));
            tPair.push_back(secondsOf([&] {
                rw::fft::transform2d(work.data(), n, 1, n);
                rw::fft::transform2d(work.data(), n, -1, n);
            }));
            tFwd.push_back(secondsOf([&] { rw::forvard(0.5, in, out); }));
            tFft.push_back(secondsOf([&] { rw::fieldFFT(1, in, out); }));
        }
        const double meas = median(tMeas), est = median(tEst), pair = median(tPair), fwd = median(tFwd),
                     fft = median(tFft);
        std::printf("%6d %10.4f %10.4f %10.4f %10.4f %10.4f | %9.2f %9.2f %9.2f | %8.4f %8.4f %8.2f | %7.2f %7.2f\n",
                    n, meas, est, pair, fwd, fft, pair / meas, fwd / meas, fwd / est, firstPair, firstForvard,
                    planSeconds, memForvard, memFieldFFT);
        std::fflush(stdout);
    }
    std::printf("times in s (median of %d); ratios against one FFTW_MEASURE (meas) or FFTW_ESTIMATE (est)\n"
                "2D pair; 1st_*: first call of a size, plans included; meas_pln: FFTW_MEASURE planning of\n"
                "the pair; mem_*: peak memory beyond input and output, in fields of 16 N^2 bytes.\n",
                repeats);
    return 0;
}
