// Thread scaling of the element and read-out routines (host-free): each routine at
// RAYWRIGHT_THREADS = 1, 2, 4, 8 and all cores, N = 512 to 4096, median of 5 runs on
// buffers already faulted in; speed-up = one-thread time / time.
//   bench_elements_threads [N ...]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "commands/elements/gauss_hermite.hpp"
#include "commands/elements/hard_edge.hpp"
#include "commands/elements/interpol.hpp"
#include "commands/elements/random_screen.hpp"
#include "commands/elements/smooth_amplitude.hpp"
#include "commands/elements/thin_phase.hpp"
#include "commands/elements/zernike.hpp"
#include "commands/readout/beam_mix.hpp"
#include "commands/readout/intensity.hpp"
#include "commands/readout/normal.hpp"
#include "commands/readout/phase.hpp"
#include "commands/readout/strehl.hpp"
#include "field.hpp"

namespace {

using rw::Complex;

// One benchmark row. Each job gets the same input field, complex output and real plane, and uses
// only those its routine needs; RWStrehl's return value is dropped, since only its time matters.
struct Job {
    const char* name;
    std::function<void(const rw::FieldIn&, rw::FieldOut&, double*)> run;
};

// The lambdas outlive this function, so superGauss is captured by value; a reference would dangle
// once the list is returned.
std::vector<Job> jobs() {
    rw::SmoothElement superGauss{rw::SmoothShape::SuperGauss, rw::SmoothKind::Aperture};
    superGauss.w = 0.002;
    superGauss.power = 3;
    return {
        {"RWZernike (4,-2)", [](auto& in, auto& out, double*) { rw::zernike(in, 4, -2, 0.004, 1.5, out); }},
        {"RWGaussHermite (2,1)", [](auto& in, auto& out, double*) { rw::gaussHermite(in.params, 2, 1, 1, 0.002, out); }},
        {"RWRandomPhase", [](auto& in, auto& out, double*) { rw::randomPhase(in, 7, 3, out); }},
        {"RWRandomIntensity", [](auto& in, auto& out, double*) { rw::randomIntensity(in, 7, out); }},
        {"RWNormal", [](auto& in, auto& out, double*) { rw::normalizeField(in, out); }},
        {"RWStrehl (one thread)", [](auto& in, auto&, double*) { rw::strehlRatio(in); }},
        {"RWIntensity", [](auto& in, auto&, double* real) { rw::intensity(in, rw::IntensityScale::ToOne, real); }},
        {"RWPhase", [](auto& in, auto&, double* real) { rw::phase(in, real); }},
        {"RWInterpol (rotated)", [](auto& in, auto& out, double*) {
             rw::InterpolGeometry g;
             // The new grid, 0.012, differs from the 0.01 input grid, and with the rotation and
             // magnification the output points do not coincide with input samples.
             g.newSize = 0.012;
             g.angleDegrees = 30;
             g.magnification = 1.2;
             rw::interpolate(in, g, out);
         }},
        {"RWSuperGaussAperture", [superGauss](auto& in, auto& out, double*) { rw::smoothElement(in, superGauss, out); }},
        {"RWAxicon", [](auto& in, auto& out, double*) { rw::axicon(in, 3.1, 1.5, 0.001, -0.0005, out); }},
        {"RWLens", [](auto& in, auto& out, double*) { rw::lens(in, 0.5, 0.001, -0.0005, out); }},
        {"RWCircAperture", [](auto& in, auto& out, double*) {
             rw::circularElement(in, 0.003, 0.001, -0.0005, rw::Opening::Inside, out);
         }},
        {"RWBeamMix", [](auto& in, auto& out, double*) { rw::beamMix(in, in, out); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {512, 1024, 2048, 4096};
    if (argc > 1) {
        sizes.clear();
        for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
    }
    const int cores = int(std::thread::hardware_concurrency());
    // The 1 must stay first, because its time is the reference for the columns after it. On a
    // 4-core machine the list is 1, 2, 4, 8, 4, so the last column repeats an earlier count.
    const std::vector<int> threadCounts = {1, 2, 4, 8, cores};
    std::printf("%-22s %5s %11s", "routine", "N", "1 thread");
    for (std::size_t t = 1; t < threadCounts.size(); ++t) std::printf("  %2d threads (x)", threadCounts[t]);
    std::printf("\n");
    for (int n : sizes) {
        // The vectors are zero-filled on construction, which touches their pages before any timing
        // starts.
        std::vector<Complex> samples(rw::sampleCount(n)), outSamples(rw::sampleCount(n));
        // The modulus runs from 1.000 to 1.012 and never reaches zero, so normalising and phase
        // extraction work on non-dark samples. The phase advances by 0.37 rad per sample.
        for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = std::polar(1.0 + 0.001 * (k % 13), 0.37 * k);
        std::vector<double> real(rw::sampleCount(n));
        rw::FieldIn in;
        in.samples = samples.data();
        in.n = n;
        in.params.size = 0.01;
        in.params.lambda = 1e-6;
        in.params.n = n;
        rw::FieldOut out;
        out.samples = outSamples.data();
        out.n = n;
        out.params = in.params;
        // The outputs are shared by all jobs and simply overwritten; in is passed as const and
        // stays the same for each of them.
        for (const Job& job : jobs()) {
            std::printf("%-22s %5d", job.name, n);
            double one = 0;
            for (int threads : threadCounts) {
                // The count travels through the environment, so it has to be set before the
                // warm-up and the timed runs it applies to.
                setenv("RAYWRIGHT_THREADS", std::to_string(threads).c_str(), 1);
                job.run(in, out, real.data());  // warm-up
                const double t = rw::bench::medianSeconds(5, [&] { job.run(in, out, real.data()); });
                if (threads == 1) {
                    // Kept for the rest of the row: 0.0800 s here and 0.0200 s at 8 threads print
                    // as a speed-up of 4.0.
                    one = t;
                    std::printf(" %9.4f s", t);
                } else {
                    std::printf("  %8.4f (%4.1f)", t, one / t);
                }
            }
            std::printf("\n");
            // Shows each finished row at once even when the output goes to a pipe or file, as
            // large N can take long.
            std::fflush(stdout);
        }
    }
    unsetenv("RAYWRIGHT_THREADS");
}
